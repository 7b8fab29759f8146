#pragma once

#include <QString>
#include <stdexcept>

// A join or move of tables that is refused; the rooms screen shows its message.
// Every refusal comes before the first write, so nothing has changed.
class EUnione : public std::runtime_error {
public:
    explicit EUnione(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
