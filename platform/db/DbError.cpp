#include "DbError.h"

DbError::DbError(const QString &message, const QString &nativeCode)
    : std::runtime_error(message.toStdString())
    , m_nativeCode(nativeCode)
{
}
