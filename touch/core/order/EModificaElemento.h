#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A change of an order line that is not allowed (CheckModificaElemento); the order
// screen shows its message.
class EModificaElemento : public RefusedError {
public:
    explicit EModificaElemento(const QString &message)
        : RefusedError(message)
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
