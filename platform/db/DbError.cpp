#include "DbError.h"

DbError::DbError(const QString &message, const QString &nativeCode)
    : std::runtime_error(message.toStdString())
    , m_nativeCode(nativeCode)
{
}

QString operationMessage(const QString &className, const QString &operation, const QString &text)
{
    return QStringLiteral("%1.%2: %3").arg(className, operation, text);
}

QString operationMessage(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause)
{
    return operationMessage(className, operation, text) + QStringLiteral("\n\r")
        + QString::fromUtf8(cause.what());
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
        if (dynamic_cast<const AbortError *>(db))
            throw AbortError(message, code);
        throw DbError(message, code);
    }
    throw std::runtime_error(message.toStdString());
}
