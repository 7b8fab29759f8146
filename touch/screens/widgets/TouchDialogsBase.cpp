/*
 * Shows messages with the stored log and parent; Qt stacks override cursors, so each switch on
 * needs one switch off.
 */
#include "TouchDialogsBase.h"

#include "TWnMessageDlg.h"

#include <QGuiApplication>

ModalResult TouchDialogsBase::showMessage(TouchMessageKind kind, const QString &text) const
{
    return ShowTouchMessage(m_log, kind, text, m_parent);
}

void TouchDialogsBase::setWaitCursor(bool on)
{
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
