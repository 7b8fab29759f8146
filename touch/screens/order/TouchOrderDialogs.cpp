#include "TouchOrderDialogs.h"

#include "TWnMessageDlg.h"
#include "TWnScegliArticoloMenu.h"

#include <QApplication>
#include <QGuiApplication>

ModalResult TouchOrderDialogs::ShowMessage(TouchMessageKind kind, const QString &text)
{
    return ShowTouchMessage(m_log, kind, text, m_parent);
}

void TouchOrderDialogs::Beep()
{
    QApplication::beep();
}

void TouchOrderDialogs::SetBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

ModalResult TouchOrderDialogs::ScegliArticoloMenu(
    const QString &title, TScegliArticoloMenuList &list)
{
    return WnScegliArticoloMenuShow(title, list, m_parent);
}
