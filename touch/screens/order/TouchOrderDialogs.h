#pragma once

#include "TouchDialogsBase.h"
#include "TouchOrderUi.h"

// The order module's questions on screen: the touch message box, the system beep, the
// hourglass cursor and the set-menu choice dialog.
class TouchOrderDialogs : public TouchOrderUi, private TouchDialogsBase {
public:
    // log: where the messages are logged (not owned; nullptr: not logged).
    explicit TouchOrderDialogs(MessageLogSink *log, QWidget *parent = nullptr)
        : TouchDialogsBase(log, parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) override;
};
