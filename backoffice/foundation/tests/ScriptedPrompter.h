#pragma once

#include "TDeskPrompter.h"

#include <QList>
#include <QStringList>

// Scripted answers for the back office's questions, and what was shown. The tests of
// every back-office folder use it: the fixture fills the answers it needs.
class ScriptedPrompter : public TDeskPrompter {
public:
    QStringList errors, informations, messages, questions;
    // The information and plain messages together, in the order they were shown.
    QStringList shown;
    // Everything in order as "kind:text": errore:, info:, avviso:, domanda:.
    QStringList said;
    // Taken in order by the Yes/No and OK/Cancel questions; Yes (OK) when none are left.
    QList<bool> answers;
    int beeps = 0;
    // The first operator given when asked; by default the operator gives up.
    bool giveFirstUser = false;
    FirstUser firstUser;
    int firstUserAsked = 0;

    void showError(const QString &t) override
    {
        errors << t;
        said << QStringLiteral("errore:") + t;
    }
    void showInformation(const QString &t) override
    {
        informations << t;
        shown << t;
        said << QStringLiteral("info:") + t;
    }
    void showMessage(const QString &t) override
    {
        messages << t;
        shown << t;
        said << QStringLiteral("avviso:") + t;
    }
    bool askWarningYesNo(const QString &t) override { return answer(t); }
    bool askConfirmYesNo(const QString &t) override { return answer(t); }
    bool askOkCancel(const QString &t) override { return answer(t); }
    void beep() override { ++beeps; }
    bool askFirstUser(FirstUser &user) override
    {
        ++firstUserAsked;
        if (giveFirstUser)
            user = firstUser;
        return giveFirstUser;
    }

private:
    bool answer(const QString &t)
    {
        questions << t;
        said << QStringLiteral("domanda:") + t;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};
