#pragma once

#include "TouchMessageKind.h"
#include "TouchOrderUi.h"

class QWidget;

// The order module's questions on screen: the touch message box, the system beep, the
// hourglass cursor and the set-menu choice dialog.
class TouchOrderDialogs : public TouchOrderUi {
public:
    explicit TouchOrderDialogs(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) override;

private:
    QWidget *m_parent;
};
