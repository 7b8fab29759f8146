#pragma once

#include "TouchMessageKind.h"
#include "TouchStartupUi.h"

#include <QPointer>

class MessageLogSink;
class PrevInstance;
class TouchApplication;
class TWnUpdateGiacenza;

// The start-up's windows in the program: the touch message box, the standard warning,
// the hourglass, the splash screen, the stock progress window and the main form
// (the rooms screen with [Generale] Gestione Sale, else the order screen for counter
// sales), over the program's modules created for it. app (nullptr: none) shows the errors
// that reach the event loop once the start-up installs its handler.
class TouchStartupDialogs : public TouchStartupUi {
public:
    explicit TouchStartupDialogs(TouchApplication *app = nullptr);
    ~TouchStartupDialogs() override;

    ModalResult showMessage(TouchMessageKind kind, const QString &text) override;
    bool askWarningYesNo(const QString &text) override;
    void setBusyCursor(bool busy) override;
    void showSplash() override;
    void closeSplash() override;
    void beginStockProgress(int maximum) override;
    void stepStockProgress() override;
    void endStockProgress() override;
    void setMessageLog(MessageLogSink *log) override;
    void installExceptionHandler() override;
    // The login window of the rooms screen's operator button (TfmUtente).
    bool askLogin(TDmDatabase &databases, const QString &passwordCipherKey) override;
    void runMainForm(
        ProgramIni &ini, TDmDatabase &databases, const QString &passwordCipherKey) override;

    // The main form answers the single-instance messages through it.
    void setPrevInstance(PrevInstance *prevInstance) { m_prevInstance = prevInstance; }

private:
    TouchApplication *m_app;
    MessageLogSink *m_log = nullptr;
    QPointer<TWnUpdateGiacenza> m_progress;
    bool m_busy = false;
    PrevInstance *m_prevInstance = nullptr;
};
