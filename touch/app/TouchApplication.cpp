#include "TouchApplication.h"

#include "TWnMessageDlg.h"

#include <QtDebug>
#include <exception>

namespace {
bool g_showErrors = false;
}

TouchApplication::TouchApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void TouchApplication::setShowErrors(bool on)
{
    g_showErrors = on;
}

bool TouchApplication::showErrors()
{
    return g_showErrors;
}

bool TouchApplication::notify(QObject *receiver, QEvent *event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Errore sconosciuto");
    }
    qCritical().noquote() << message;
    if (g_showErrors)
        ShowTouchMessage(1, message);
    return false;
}
