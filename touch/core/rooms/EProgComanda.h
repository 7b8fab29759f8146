#pragma once

#include <QString>
#include <stdexcept>

// No operation number could be had for a new open order; nothing has changed.
class EProgComanda : public std::runtime_error {
public:
    explicit EProgComanda(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
