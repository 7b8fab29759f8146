#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "TDeskPrompter.h"
#include "TempAliases.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Scripted answers for the back office's questions, and what was shown.
class ScriptedPrompter : public TDeskPrompter {
public:
    QStringList errors, informations, messages, questions;
    QList<bool> answers; // taken in order by the Yes/No questions; Yes when none left
    bool giveFirstUser = false;
    FirstUser firstUser;
    int firstUserAsked = 0;

    void showError(const QString &t) override { errors << t; }
    void showInformation(const QString &t) override { informations << t; }
    void showMessage(const QString &t) override { messages << t; }
    bool askWarningYesNo(const QString &t) override { return answer(t); }
    bool askConfirmYesNo(const QString &t) override { return answer(t); }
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
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// A fresh database per test for the back office's aliases, created from the catalogue:
// SQLite files in a temporary folder, or PostgreSQL schemas of their own (skipped
// without the private test server).
class DeskDbTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds the alias to the test's dbengine.ini and creates its tables.
    void addAlias(const QString &alias, const QString &sqliteFolder = {});
    std::unique_ptr<Database> openDb(const QString &alias);

    QTemporaryDir m_dir;
    QString m_ini;
    std::unique_ptr<TestSupport::TempAliases> m_aliases;
};

#define DESK_DB_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
