#pragma once

#include "PosApplication.h"

// The touch program's application object: once the start-up has installed its error
// handler, an error that reaches the event loop is shown (and logged) by the touch
// message box and the program goes on; before that it is only written to the log.
class TouchApplication : public PosApplication {
    Q_OBJECT
public:
    TouchApplication(int &argc, char **argv);

    static void setShowErrors(bool on);
    static bool showErrors();
};
