#pragma once

#include "ConnectionNotice.h"

#include <QApplication>
#include <QPointer>
#include <functional>

class TerminationSignal;

// The application object of every program of the suite.
//
// - Event-loop boundary: an exception that leaves a slot, a timer or any other
//   event handler is caught in notify() and handed to the error reporter (the
//   program wires its own: a dialog, a monitor list, a log file); the program
//   goes on. Without a reporter the message goes to the Qt log. An operation
//   abandoned on purpose (AbortError: the operator was already told why) is
//   not reported again, nor is a lost database connection while a
//   ConnectionNotice tells it.
// - Number conventions: the Italian ones (decimal comma, dd/mm/yyyy) are the
//   default locale from the construction on, whatever the machine's locale.
// - SIGTERM and SIGINT reach the termination handler on the main thread, so the
//   program ends through its normal closing; without a handler the event loop
//   ends with exit code 0, also when the signal came during the start-up, before
//   the event loop ran.
// - Qt's Italian translations are loaded, and every window is kept on the screen
//   (WindowFit).
class PosApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorReporter = std::function<void(const QString &message)>;

    PosApplication(int &argc, char **argv);
    ~PosApplication() override;

    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    // The notice that tells the user of a lost database connection (none: reported).
    void setConnectionNotice(ConnectionNotice *notice) { m_connectionNotice = notice; }
    void setTerminationHandler(std::function<void()> handler)
    {
        m_terminationHandler = std::move(handler);
    }

    bool notify(QObject *receiver, QEvent *event) override;

    // The locale every program formats with: Italian, Italy.
    static void SetConvenzioniItaliane();

    // The running application object; null when the program runs on another one (tests).
    static PosApplication *instance();

    // A termination without a handler was asked for: the event loop ends as soon as
    // it runs.
    bool terminationPending() const { return m_terminationPending; }

private:
    void report(const QString &message);
    void terminationRequested();

    ErrorReporter m_reporter;
    QPointer<ConnectionNotice> m_connectionNotice;
    std::function<void()> m_terminationHandler;
    TerminationSignal *m_termination = nullptr;
    bool m_terminationPending = false;
};
