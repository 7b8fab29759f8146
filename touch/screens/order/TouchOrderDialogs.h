#pragma once

#include "TouchMessageKind.h"
#include "TouchOrderUi.h"

class MessageLogSink;
class QWidget;

// The order module's questions on screen: the touch message box, the system beep, the
// hourglass cursor and the set-menu choice dialog.
class TouchOrderDialogs : public TouchOrderUi {
public:
    // log: where the messages are logged (not owned; nullptr: not logged).
    explicit TouchOrderDialogs(MessageLogSink *log, QWidget *parent = nullptr)
        : m_log(log)
        , m_parent(parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    void Beep() override;
    void SetBusy(bool busy) override;
    ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) override;

private:
    MessageLogSink *m_log;
    QWidget *m_parent;
};
