#pragma once

#include "ModalResult.h"
#include "TouchMessageKind.h"

class MessageLogSink;
class QString;
class QWidget;

// What the screen side of a module's questions shares: the window its dialogs open over
// and where their messages are logged (neither owned; a null log writes no row).
class TouchDialogsBase {
public:
    explicit TouchDialogsBase(MessageLogSink *log, QWidget *parent = nullptr)
        : m_log(log)
        , m_parent(parent)
    {
    }

protected:
    // The touch message box over the window.
    ModalResult showMessage(TouchMessageKind kind, const QString &text) const;
    // The hourglass over the whole program while on; off gives back the cursor before it.
    static void setWaitCursor(bool on);

    MessageLogSink *m_log;
    QWidget *m_parent;
};
