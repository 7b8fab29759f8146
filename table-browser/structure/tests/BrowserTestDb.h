#pragma once

#include "AliasParams.h"
#include "Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The table browser's tests on SQLite and on PostgreSQL. Each test gets its own
// dbengine.ini in a temporary folder; openAlias() adds an alias to it (a SQLite
// data folder, or a PostgreSQL schema of its own, dropped at the end) and opens
// it. The PostgreSQL run needs the private server of the test command
// (POS_PG_HOST, POS_PG_PORT, POS_PG_USER) and is skipped without it.
class BrowserTestDb : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Database> openAlias(const QString &alias);
    // Runs statements, each translated by the database layer.
    static void run(Database &db, const QStringList &statements);
    static int count(Database &db, const QString &sql);

    QTemporaryDir m_dir;
    QString m_ini;

private:
    QStringList m_schemas;
    AliasParams m_lastPg;
};

std::string browserDriverLabel(const ::testing::TestParamInfo<DriverKind> &info);

#define BROWSER_DB_INSTANTIATE(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(Drivers, Suite,                                                       \
        ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), browserDriverLabel)
