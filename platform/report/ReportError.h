#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A report that cannot be written or printed: an Italian message naming the class and
// operation, with the cause's text when there is one.
class ReportError : public OperationError {
public:
    explicit ReportError(const QString &message)
        : OperationError(message)
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};
