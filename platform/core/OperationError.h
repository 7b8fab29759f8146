#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// The failures of the whole system, by meaning. Each carries the Italian message the
// program's error boundary shows and writes to the log:
//   OperationError  an operation could not be done (a file, a device, bad input);
//                   "Class.Operation: text", with the cause's message on the next line
//   RefusedError    refused by a rule of the behaviour (a missing code, a value out of
//                   range): the message is the one the user reads, nothing was written
// and, in platform/db, DbError (a database failure) with RecordLockedError (a record busy
// elsewhere), KeyViolationError and AbortError.
class OperationError : public std::runtime_error {
public:
    explicit OperationError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class RefusedError : public OperationError {
public:
    using OperationError::OperationError;
};

// The message of an operation that failed, naming its class and operation:
//   "Class.Operation: text"
// and, when the failure wraps another error, the cause's own message on the
// next line, so the database's reason reaches the operator and the log.
QString operationMessage(const QString &className, const QString &operation, const QString &text);
QString operationMessage(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause);

// Throws OperationError("Class.Operation: text").
[[noreturn]] void throwFailure(
    const QString &className, const QString &operation, const QString &text);
// Throws RefusedError(message): the message as the user reads it.
[[noreturn]] void throwRefused(const QString &message);

// The back office's refusal of a record for its code (missing, wrong, above its limit):
// its forms show the message as it stands.
class ECodice : public RefusedError {
public:
    using RefusedError::RefusedError;
};
