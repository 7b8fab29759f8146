#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// The project's exception: an Italian message naming the class and operation.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &nativeCode = {});
    QString message() const { return QString::fromUtf8(what()); }
    // The driver's error code when the error came from the database
    // (SQLSTATE on PostgreSQL, the result code on SQLite); empty otherwise.
    QString nativeCode() const { return m_nativeCode; }

private:
    QString m_nativeCode;
};

// A row is held in edit mode by another program, station or connection.
// Callers that retry (the 5000 ms loops) catch this one.
class RecordLockedError : public DbError {
public:
    using DbError::DbError;
};

// A post or insert met an existing row with the same unique key.
class KeyViolationError : public DbError {
public:
    using DbError::DbError;
};

// An operation abandoned on purpose after the user was already told why (a
// post-error handler's Abort): callers stop, and the program's error
// boundary shows nothing more.
class AbortError : public DbError {
public:
    using DbError::DbError;
};

// The message of an operation that failed, naming its class and operation:
//   "Class.Operation: text"
// and, when the failure wraps another error, the cause's own message on the
// next line, so the database's reason reaches the operator and the log.
QString operationMessage(const QString &className, const QString &operation, const QString &text);
QString operationMessage(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause);

// Throws the failure of an operation caused by `cause`, with the message above.
// A database error keeps its kind and native code: a RecordLockedError stays one
// (the retry loops catch it), likewise a KeyViolationError and an AbortError;
// any other cause gives a std::runtime_error.
[[noreturn]] void throwOperationError(const QString &className, const QString &operation,
    const QString &text, const std::exception &cause);
