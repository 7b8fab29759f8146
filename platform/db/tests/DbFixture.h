#pragma once

#include "AliasParams.h"
#include "Database.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Runs a test on SQLite and on PostgreSQL. The PostgreSQL run needs the
// private server of the test command (POS_PG_HOST, POS_PG_PORT, POS_PG_USER)
// and is skipped without it. Each test gets its own data folder and its own
// PostgreSQL schemas, so parallel runs do not meet.
class DbFixture : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool isSqlite() const { return GetParam() == DriverKind::Sqlite; }
    // Writes an alias into the test's dbengine.ini (a schema or a folder of its own).
    void addAlias(const QString &alias);
    std::unique_ptr<Database> openDb(const QString &alias = QStringLiteral("TESTDB"));
    // TAB_ARTI with five articles, and the order tables ORDT/ORDD.
    void createFixture(Database &db);

    QTemporaryDir m_dir;
    QString m_ini;
    QStringList m_schemas;
    std::unique_ptr<Database> m_db;
};

std::string driverLabel(const ::testing::TestParamInfo<DriverKind> &info);

#define POS_DB_INSTANTIATE(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Drivers, Suite, ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), driverLabel)
