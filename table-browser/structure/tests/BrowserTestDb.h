#pragma once

#include "Database.h"
#include "TempAliases.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The table browser's tests on SQLite and on PostgreSQL. Each test gets its own
// temporary aliases; openAlias() adds one (a SQLite data folder, or a PostgreSQL
// schema of its own, dropped at the end) and opens it. The PostgreSQL run needs
// the private server of the test command and is skipped without it.
class BrowserTestDb : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    // What a suite's tests share (aliases opened, tables made), once the engine is there.
    virtual void prepare() { }

    std::unique_ptr<Database> openAlias(const QString &alias);
    // Runs statements, each translated by the database layer.
    static void run(Database &db, const QStringList &statements);
    static int count(Database &db, const QString &sql);

private:
    std::unique_ptr<TestSupport::TempAliases> m_aliases;
};

#define BROWSER_DB_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
