/*
 * Passes the order module's requests on to the shared touch dialogs and to QApplication, keeping
 * no state of its own.
 */
#include "TouchOrderDialogs.h"

#include "TWnScegliArticoloMenu.h"

#include <QApplication>

ModalResult TouchOrderDialogs::ShowMessage(TouchMessageKind kind, const QString &text)
{
    return showMessage(kind, text);
}

void TouchOrderDialogs::Beep()
{
    QApplication::beep();
}

void TouchOrderDialogs::SetBusy(bool busy)
{
    setWaitCursor(busy);
}

ModalResult TouchOrderDialogs::ScegliArticoloMenu(
    const QString &title, TScegliArticoloMenuList &list)
{
    // The list travels by reference, so it is the caller's own list that the dialog works on.
    return WnScegliArticoloMenuShow(title, list, m_parent);
}
