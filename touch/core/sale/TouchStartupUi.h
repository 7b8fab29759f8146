#pragma once

#include "TouchMessageKind.h"

#include <QString>

class MessageLogSink;
class ProgramIni;
class TDmDatabase;

// What the touch program's start-up and stock refresh show and ask: the program wires
// the real windows (TouchStartupDialogs), tests a script.
class TouchStartupUi {
public:
    virtual ~TouchStartupUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult showMessage(TouchMessageKind kind, const QString &text) = 0;
    // A standard warning with Yes and No; true for Yes.
    virtual bool askWarningYesNo(const QString &text) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    virtual void showSplash() = 0;
    virtual void closeSplash() = 0;
    // The stock refresh's progress window: opened with its maximum, one step per
    // article (pending events run after each), closed at the end.
    virtual void beginStockProgress(int maximum) = 0;
    virtual void stepStockProgress() = 0;
    virtual void endStockProgress() = 0;
    // The event log the message boxes write to from now on (not owned; nullptr: none any
    // more, when the start-up that owns it ends).
    virtual void setMessageLog(MessageLogSink *log) = 0;
    // From here on, errors that reach the event loop go to the touch message box.
    virtual void installExceptionHandler() = 0;
    // The operator login on the configuration database, asked before the main form when the
    // settings that decide it cannot be trusted; true when an operator logged in.
    virtual bool askLogin(TDmDatabase &databases, const QString &passwordCipherKey) = 0;
    // The program's main form over the start-up's databases and the run's INI files, shown
    // modally until it closes; passwordCipherKey is the installation's key for the operator login.
    virtual void runMainForm(
        ProgramIni &ini, TDmDatabase &databases, const QString &passwordCipherKey)
        = 0;
};
