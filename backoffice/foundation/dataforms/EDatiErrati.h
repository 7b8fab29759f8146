#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// Input a data form refuses: carries only its Italian message.
class EDatiErrati : public RefusedError {
public:
    explicit EDatiErrati(const QString &message)
        : RefusedError(message)
    {
    }
};
