#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// Refusals of the customer, supplier and badge forms: each carries only its Italian
// message, which the program's error boundary shows.
class EStatoErrato : public std::runtime_error {
public:
    explicit EStatoErrato(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
