#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "TempAliases.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Runs a test on SQLite and on PostgreSQL (the temporary aliases of testsupport; the
// PostgreSQL run is skipped without the test command's private server). Each test gets
// its own data folder and its own PostgreSQL schemas, so parallel runs do not meet.
// A suite's own tables and rows go in SetUpDb, run only once the database is open.
class DbFixture : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void SetUpDb() { }

    bool isSqlite() const { return GetParam() == DriverKind::Sqlite; }
    // Writes an alias into the test's dbengine.ini (a schema or a folder of its own).
    void addAlias(const QString &alias);
    std::unique_ptr<Database> openDb(const QString &alias = QStringLiteral("TESTDB"));
    // TAB_ARTI with five articles, and the order tables ORDT/ORDD.
    void createFixture(Database &db);

    std::unique_ptr<TestSupport::TempAliases> m_aliases;
    QString m_ini;
    std::unique_ptr<Database> m_db;
};

// A DbFixture whose database holds createFixture's tables from the start.
class SeededDbFixture : public DbFixture {
protected:
    void SetUpDb() override { createFixture(*m_db); }
};

#define POS_DB_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
