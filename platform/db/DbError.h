#pragma once

#include "OperationError.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

// A database failure: an Italian message naming the class and operation, and the
// engine's own text. The other kinds of failure are in OperationError.h.
class DbError : public OperationError {
public:
    explicit DbError(const QString &message, const QString &nativeCode = {});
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

// The server went away (a restart, a network cut): the connection noticed it, told the
// program once (Session's connection observers) and connects again by itself on a later
// use. Nothing of an open transaction is left on the server. outcomeUnknown: the link
// broke during a COMMIT, so whether the work was stored is not known; the caller reads
// back what it wrote rather than writing it twice.
class ConnectionLostError : public DbError {
public:
    explicit ConnectionLostError(
        const QString &message, const QString &nativeCode = {}, bool outcomeUnknown = false)
        : DbError(message, nativeCode)
        , m_outcomeUnknown(outcomeUnknown)
    {
    }
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    // The text the user reads first: "Collegamento al database perso: nuovo tentativo…".
    static QString notice();

private:
    bool m_outcomeUnknown;
};

// An operation abandoned on purpose after the user was already told why (a
// post-error handler's Abort): callers stop, and the program's error
// boundary shows nothing more.
class AbortError : public DbError {
public:
    using DbError::DbError;
};

// A database file in a state the program cannot work with, as SQLite's result code
// tells it: the message names the archive and its file and says what to do, with the
// engine's text on a detail line. Nothing retries it, and nothing is written to repair
// the file: a damaged one is restored from a backup by the user.
class ArchiveFileError : public DbError {
public:
    enum class Fault {
        ReadOnly, // the file or its folder cannot be written
        CannotOpen, // the file is missing or its folder cannot be used
        Damaged, // not a database, or its pages are damaged
        DiskFull,
    };
    ArchiveFileError(Fault fault, const QString &message, const QString &nativeCode = {});
    Fault fault() const { return m_fault; }

private:
    Fault m_fault;
};

// The file fault that a SQLite result code (primary or extended, as text) names; none
// for any other code.
std::optional<ArchiveFileError::Fault> sqliteFileFault(const QString &nativeCode);

// What the user reads about archive `alias` whose file is `filePath`: what happened, to
// which file, and what to do; the engine's text follows on a line of its own.
QString archiveFileMessage(ArchiveFileError::Fault fault, const QString &alias,
    const QString &filePath, const QString &engineText);

// Throws the failure of an operation caused by `cause`, with the message above.
// A database error keeps its kind and native code: a RecordLockedError stays one
// (the retry loops catch it), likewise a KeyViolationError, an AbortError, an
// ArchiveFileError and a ConnectionLostError;
// likewise a RefusedError; any other cause gives an OperationError.
[[noreturn]] void throwOperationError(const QString &className, const QString &operation,
    const QString &text, const std::exception &cause);

// Throws DbError("Class.Operation: text") for a failure of the database itself.
[[noreturn]] void throwDbFailure(const QString &className, const QString &operation,
    const QString &text, const QString &nativeCode = {});

// The closing of a connection or a dataset from its destructor, which must not throw: a
// failure is logged under the owner's name, and what is left open ends with the connection.
void closeInDestructor(const char *owner, const std::function<void()> &close) noexcept;
