#pragma once

#include "TDeskPrompter.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

class Database;

// Scripted answers for the forms' questions, and what was shown.
class ScriptedPrompter : public TDeskPrompter {
public:
    QStringList errors, messages, questions;
    QList<bool> answers; // taken in order; true when none are left
    int beeps = 0;

    void showError(const QString &t) override { errors << t; }
    void showInformation(const QString &t) override { messages << t; }
    void showMessage(const QString &t) override { messages << t; }
    bool askWarningYesNo(const QString &t) override { return answer(t); }
    bool askConfirmYesNo(const QString &t) override { return answer(t); }
    void beep() override { ++beeps; }
    bool askFirstUser(FirstUser &) override { return false; }

private:
    bool answer(const QString &t)
    {
        questions << t;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// The demo venue, created once per test program, with its main and configuration
// databases open. Each test uses its own codes.
class ArticlesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static Database *cuvoro();
    static Database *config();
    static QString venueFolder();
    // The first value of a query on the main database (invalid when no row).
    static QVariant scalar(const QString &sql, const QVariantMap &params = {});

    ScriptedPrompter prompter;
};
