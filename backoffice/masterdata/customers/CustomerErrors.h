#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// Refusals of the customer, supplier and badge forms: each carries only its Italian
// message, which the program's error boundary shows.
class EStatoErrato : public RefusedError {
public:
    explicit EStatoErrato(const QString &message)
        : RefusedError(message)
    {
    }
};

// A deposit that cannot be stored as typed (nothing deposited).
class EVersamento : public RefusedError {
public:
    explicit EVersamento(const QString &message)
        : RefusedError(message)
    {
    }
};
