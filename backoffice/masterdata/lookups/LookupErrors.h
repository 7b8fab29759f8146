#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A lookup-table row refused before it is stored: a missing code or a code above its
// limit. Carries only its Italian message.
// A global message naming a message of the wrong kind.
class EMsgId : public RefusedError {
public:
    explicit EMsgId(const QString &message)
        : RefusedError(message)
    {
    }
};
