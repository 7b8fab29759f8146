#pragma once

#include "TouchStartupUi.h"

#include <QPointer>

class PrevInstance;
class TWnUpdateGiacenza;

// The start-up's windows in the program: the touch message box, the standard warning,
// the hourglass, the splash screen, the stock progress window and the main form
// (the rooms screen with [Generale] Gestione Sale; until the order screen exists, the
// operator login otherwise).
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

    // The main form answers the single-instance messages through it.
    void setPrevInstance(PrevInstance *prevInstance) { m_prevInstance = prevInstance; }

    // The operator of the last login ("" when none).
    QString operatore() const { return m_operatore; }
    int loginResult() const { return m_loginResult; }

private:
    QPointer<TWnUpdateGiacenza> m_progress;
    bool m_busy = false;
    PrevInstance *m_prevInstance = nullptr;
    QString m_operatore;
    int m_loginResult = 0;
};
