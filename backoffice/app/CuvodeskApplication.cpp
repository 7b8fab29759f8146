#include "CuvodeskApplication.h"

#include "DbError.h"

#include <QtDebug>
#include <exception>

CuvodeskApplication::CuvodeskApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool CuvodeskApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortError &) {
        // Abandoned on purpose after the operator was told why: nothing more to show.
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Errore sconosciuto"));
    }
    return false;
}

void CuvodeskApplication::report(const QString &message)
{
    if (!m_handler) {
        qCritical().noquote() << message;
        return;
    }
    // A handler that fails itself must not take the program down.
    try {
        m_handler(message);
    } catch (...) {
        qCritical().noquote() << message;
    }
}
