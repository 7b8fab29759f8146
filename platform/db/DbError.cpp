#include "DbError.h"

DbError::DbError(const QString &message, const QString &nativeCode)
    : OperationError(message)
    , m_nativeCode(nativeCode)
{
}

void throwOperationError(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause)
{
    const QString message = operationMessage(className, operation, text, cause);
    if (const auto *db = dynamic_cast<const DbError *>(&cause)) {
        const QString code = db->nativeCode();
        if (dynamic_cast<const RecordLockedError *>(db))
            throw RecordLockedError(message, code);
        if (dynamic_cast<const KeyViolationError *>(db))
            throw KeyViolationError(message, code);
        if (const auto *lost = dynamic_cast<const ConnectionLostError *>(db))
            throw ConnectionLostError(message, code, lost->outcomeUnknown());
        if (dynamic_cast<const AbortError *>(db))
            throw AbortError(message, code);
        throw DbError(message, code);
    }
    if (dynamic_cast<const RefusedError *>(&cause))
        throw RefusedError(message);
    throw OperationError(message);
}

QString ConnectionLostError::notice()
{
    return QStringLiteral("Collegamento al database perso: nuovo tentativo…");
}

void closeInDestructor(const char *owner, const std::function<void()> &close) noexcept
{
    try {
        close();
    } catch (const std::exception &e) {
        qWarning("%s: chiusura non riuscita: %s", owner, e.what());
    }
}

void throwDbFailure(const QString &className, const QString &operation, const QString &text,
    const QString &nativeCode)
{
    throw DbError(operationMessage(className, operation, text), nativeCode);
}
