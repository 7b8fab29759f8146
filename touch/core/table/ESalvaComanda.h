#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A table's open order could not be saved or parked.
class ESalvaComanda : public OperationError {
public:
    explicit ESalvaComanda(const QString &message)
        : OperationError(message)
    {
    }
};
