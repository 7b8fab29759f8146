#pragma once

#include "TDeskPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Database;
class QWidget;
class TLookupCatalogue;

// Scripted answers for the questions of the data forms, and what was shown.
class FormPrompter : public TDeskPrompter {
public:
    QStringList errors, messages, questions;
    QList<bool> answers; // taken in order; true when none left
    int beeps = 0;

    void showError(const QString &t) override { errors << t; }
    void showInformation(const QString &t) override { messages << t; }
    void showMessage(const QString &t) override { messages << t; }
    bool askWarningYesNo(const QString &t) override { return answer(t); }
    bool askConfirmYesNo(const QString &t) override { return answer(t); }
    bool askOkCancel(const QString &t) override { return answer(t); }
    void beep() override { ++beeps; }
    bool askFirstUser(FirstUser &) override { return false; }

private:
    bool answer(const QString &t)
    {
        questions << t;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// The demo venue, created once for the tests of a suite, with its main and
// configuration databases open and the lookup catalogue loaded.
class DemoVenueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static Database *cuvoro();
    static Database *rrConfig();
    static TLookupCatalogue *catalogue();

    FormPrompter prompter;
};
