#pragma once

#include "TouchStartupUi.h"

#include <QPointer>

class TWnUpdateGiacenza;

// The start-up's windows in the program: the touch message box, the standard warning,
// the hourglass, the splash screen, the stock progress window and the main form
// (until the screens exist: the operator login).
class TouchStartupDialogs : public TouchStartupUi {
public:
    ~TouchStartupDialogs() override;

    int showMessage(int kind, const QString &text) override;
    bool askWarningYesNo(const QString &text) override;
    void setBusyCursor(bool busy) override;
    void showSplash() override;
    void closeSplash() override;
    void beginStockProgress(int maximum) override;
    void stepStockProgress() override;
    void endStockProgress() override;
    void installExceptionHandler() override;
    void runMainForm() override;

    // The operator of the last login ("" when none).
    QString operatore() const { return m_operatore; }
    int loginResult() const { return m_loginResult; }

private:
    QPointer<TWnUpdateGiacenza> m_progress;
    bool m_busy = false;
    QString m_operatore;
    int m_loginResult = 0;
};
