#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "ScriptedPrompter.h"
#include "TempAliases.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

// A test on one database of its own: the alias named at construction (the main database
// unless told) is added and opened in SetUp, then SetUpDb runs unless the engine is
// missing or the opening failed; the database is closed in TearDown.
class DeskOneDbTest : public DeskDbTest {
protected:
    explicit DeskOneDbTest(QString alias = QStringLiteral("CUVOMATEURO"));
    void SetUp() override;
    void TearDown() override;
    // What a test adds to its opened database.
    virtual void SetUpDb() { }

    std::unique_ptr<Database> db;

private:
    QString m_alias;
};

#define DESK_DB_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
