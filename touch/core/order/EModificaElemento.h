#pragma once

#include <QString>
#include <stdexcept>

// A change of an order line that is not allowed (CheckModificaElemento); the order
// screen shows its message.
class EModificaElemento : public std::runtime_error {
public:
    explicit EModificaElemento(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
