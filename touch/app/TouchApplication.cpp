#include "TouchApplication.h"

#include "TWnMessageDlg.h"

#include <QtDebug>

namespace {
bool g_showErrors = false;
}

TouchApplication::TouchApplication(int &argc, char **argv)
    : PosApplication(argc, argv)
{
    setErrorReporter([](const QString &message) {
        qCritical().noquote() << message;
        if (g_showErrors)
            ShowTouchMessage(TouchMessageKind::Errore, message);
    });
}

void TouchApplication::setShowErrors(bool on)
{
    g_showErrors = on;
}

bool TouchApplication::showErrors()
{
    return g_showErrors;
}
