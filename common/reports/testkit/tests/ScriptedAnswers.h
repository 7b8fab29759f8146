#pragma once

#include "TDeskPrompter.h"

#include <QList>
#include <QStringList>

// The operator of the text prints' tests: nothing shown is kept, each question is noted
// and answered from `answers` in order, then with `otherwise`.
class ScriptedAnswers : public TDeskPrompter {
public:
    explicit ScriptedAnswers(bool otherwise = true)
        : otherwise(otherwise)
    {
    }

    void showError(const QString &) override { }
    void showInformation(const QString &) override { }
    void showMessage(const QString &) override { }
    bool askWarningYesNo(const QString &t) override { return answer(t); }
    bool askConfirmYesNo(const QString &t) override { return answer(t); }
    bool askOkCancel(const QString &t) override { return answer(t); }
    bool askFirstUser(FirstUser &) override { return false; }

    QStringList asked;
    QList<bool> answers;
    bool otherwise;

private:
    bool answer(const QString &t)
    {
        asked << t;
        return answers.isEmpty() ? otherwise : answers.takeFirst();
    }
};
