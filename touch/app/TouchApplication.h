#pragma once

#include <QApplication>

// The touch program's application object: once the start-up has installed its error
// handler, an error that reaches the event loop is shown (and logged) by the touch
// message box and the program goes on; before that it is only written to the log.
class TouchApplication : public QApplication {
    Q_OBJECT
public:
    TouchApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    static void setShowErrors(bool on);
    static bool showErrors();
};
