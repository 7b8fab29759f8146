#include "DatasetErrors.h"

#include "DbError.h"

#include <QMetaObject>
#include <QObject>

namespace DatasetErrors {

QString message(const std::exception_ptr &error)
{
    // Only reads the failure being reported: each catch gives its text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Errore sconosciuto");
    }
}

namespace {
bool isAbort(const std::exception_ptr &error)
{
    // Only asks the failure's type: the caller reports it or not.
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

void report(QObject *context, const Handler &handler)
{
    const std::exception_ptr error = std::current_exception();
    if (!error || isAbort(error))
        return;
    if (handler) {
        handler(message(error));
        return;
    }
    QMetaObject::invokeMethod(
        context, [error] { std::rethrow_exception(error); }, Qt::QueuedConnection);
}

} // namespace DatasetErrors
