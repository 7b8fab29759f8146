#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// A fresh handheld-server program folder ("Gorvik") with the INI files of its run and
// registry, and a fresh CUVOMATEURO database holding the catalogue's tables
// the import reads, on SQLite or on the private PostgreSQL server (skipped
// when POS_PG_PORT is unset). A suite's own tables and rows go in SetUpDb, run only
// once the database is open.
class ImportDb : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void SetUpDb() { }

    void createTables(const QStringList &tables);
    // One row; values bound by name.
    void insert(const QString &table, const QVariantMap &values);
    // Writes a file of the program folder.
    void writeFile(const QString &name, const QByteArray &text);

    QTemporaryDir m_dir;
    // The INI files of the run under test.
    ProgramIni settings;
    std::unique_ptr<Database> m_db;

private:
    std::unique_ptr<TestSupport::TempAliases> m_aliases;
    QString m_schema;
};

#define IMPORT_DB_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
