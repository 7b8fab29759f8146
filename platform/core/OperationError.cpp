/*
 * Builds the messages of failed operations and throws them as errors. The text is stored as UTF-8,
 * which message() reads back, so accented letters survive.
 */
#include "OperationError.h"

OperationError::OperationError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString operationMessage(const QString &className, const QString &operation, const QString &text)
{
    // The places are filled in one pass, so a "%1" inside the text stays as it is.
    return QStringLiteral("%1.%2: %3").arg(className, operation, text);
}

QString operationMessage(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause)
{
    return operationMessage(className, operation, text) + QStringLiteral("\n\r")
        + QString::fromUtf8(cause.what());
}

void throwFailure(const QString &className, const QString &operation, const QString &text)
{
    throw OperationError(operationMessage(className, operation, text));
}

void throwRefused(const QString &message)
{
    throw RefusedError(message);
}
