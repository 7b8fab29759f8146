#pragma once

#include "TouchMessageKind.h"

#include <QString>

class TScegliArticoloMenuList;

// What the order module shows and asks. Data modules never open dialogs: the program
// wires TouchOrderDialogs (the touch message box and the set-menu choice), tests a
// script.
class TouchOrderUi {
public:
    virtual ~TouchOrderUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult ShowMessage(TouchMessageKind kind, const QString &text) = 0;
    virtual void Beep() = 0;
    // The hourglass cursor while an operation runs.
    virtual void SetBusy(bool busy) = 0;
    // The set-menu choice: the operator ticks rows of the list; mrOk for OK, mrCancel for
    // "Annulla".
    virtual ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) = 0;
};
