#pragma once

#include "PosApplication.h"

class MessageLogSink;

// The touch program's application object: once the start-up has installed its error
// handler (setShowErrors), an error that reaches the event loop is shown by the touch
// message box (and logged in the start-up's event log) and the program goes on; before
// that it is only written to the log.
class TouchApplication : public PosApplication {
    Q_OBJECT
public:
    TouchApplication(int &argc, char **argv);

    void setShowErrors(bool on) { m_showErrors = on; }
    bool showErrors() const { return m_showErrors; }
    // Where the errors shown are logged (not owned; nullptr: not logged).
    void setMessageLog(MessageLogSink *log) { m_log = log; }

private:
    bool m_showErrors = false;
    MessageLogSink *m_log = nullptr;
};
