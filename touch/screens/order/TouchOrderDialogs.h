#pragma once

#include "TouchDialogsBase.h"
#include "TouchOrderUi.h"

// The order module's questions on screen: the touch message box, the system beep, the
// hourglass cursor and the set-menu choice dialog.
class TouchOrderDialogs : public TouchOrderUi, private TouchDialogsBase {
public:
    // Made on the log of the messages and the window the dialogs open over.
    using TouchDialogsBase::TouchDialogsBase;
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) override;
};
