#pragma once

#include "TDataForm.h"
#include "TDeskPrompter.h"

// What a form's data module asks goes to whatever prompter the form has at that moment,
// so that the module can be created with the form and a prompter set later still applies.
class ForwardingPrompter : public TDeskPrompter {
public:
    explicit ForwardingPrompter(const TDataForm *form)
        : m_form(form)
    {
    }
    void showError(const QString &t) override { m_form->prompter().showError(t); }
    void showInformation(const QString &t) override { m_form->prompter().showInformation(t); }
    void showMessage(const QString &t) override { m_form->prompter().showMessage(t); }
    bool askWarningYesNo(const QString &t) override
    {
        return m_form->prompter().askWarningYesNo(t);
    }
    bool askConfirmYesNo(const QString &t) override
    {
        return m_form->prompter().askConfirmYesNo(t);
    }
    void beep() override { m_form->prompter().beep(); }
    bool askOkCancel(const QString &t) override { return m_form->prompter().askOkCancel(t); }
    bool askFirstUser(FirstUser &user) override { return m_form->prompter().askFirstUser(user); }

private:
    const TDataForm *m_form;
};
