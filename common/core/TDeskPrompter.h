#pragma once

#include <QString>

// What the back office's data modules ask or tell the operator. The program wires it to
// message boxes (TDeskDialogs), tests to scripted answers.
class TDeskPrompter {
public:
    virtual ~TDeskPrompter() = default;
    // Error dialog with an OK button.
    virtual void showError(const QString &text) = 0;
    // Information dialog with an OK button.
    virtual void showInformation(const QString &text) = 0;
    // Plain message box.
    virtual void showMessage(const QString &text) = 0;
    // Warning with Yes and No; true for Yes.
    virtual bool askWarningYesNo(const QString &text) = 0;
    // Confirmation with Yes and No; true for Yes.
    virtual bool askConfirmYesNo(const QString &text) = 0;
    virtual void beep() { }
    // Question with OK and Cancel; true for OK (closing the box is Cancel).
    virtual bool askOkCancel(const QString &text) { return askConfirmYesNo(text); }

    // The first operator of an empty users table: login, name and password (twice,
    // checked by the dialog). False when the operator gave up.
    struct FirstUser {
        QString login;
        QString name;
        QString password;
    };
    virtual bool askFirstUser(FirstUser &user) = 0;
};
