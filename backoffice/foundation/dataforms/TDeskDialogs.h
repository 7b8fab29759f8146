/*
 * Declares the prompter that holds the operator at a modal box until it is answered; it keeps no
 * data, so one object can serve many callers.
 */
#pragma once

#include "TDeskPrompter.h"

class QWidget;

// The back office's questions and messages as message boxes.
class TDeskDialogs : public TDeskPrompter {
public:
    void showError(const QString &text) override;
    void showInformation(const QString &text) override;
    void showMessage(const QString &text) override;
    bool askWarningYesNo(const QString &text) override;
    bool askConfirmYesNo(const QString &text) override;
    void beep() override;
    bool askOkCancel(const QString &text) override;
    bool askFirstUser(FirstUser &user) override;
};
