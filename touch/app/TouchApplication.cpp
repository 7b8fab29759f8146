/*
 * Installs one error reporter that reads the flag and log at each error, so later setter calls
 * count.
 */
#include "TouchApplication.h"

#include "TWnMessageDlg.h"

#include <QtDebug>

TouchApplication::TouchApplication(int &argc, char **argv)
    : PosApplication(argc, argv)
{
    setErrorReporter([this](const QString &message) {
        qCritical().noquote() << message;
        if (m_showErrors)
            ShowTouchMessage(m_log, TouchMessageKind::Errore, message);
    });
}
