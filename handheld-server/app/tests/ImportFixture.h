#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "TDmImportComande.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// A server program folder (Gorvik.ini, Cuvodesk.ini, the order-monitor INI)
// and the databases CUVOMATEURO and CUVOPROVAEURO created from the catalogue,
// on SQLite or on the private PostgreSQL server (skipped when POS_PG_PORT is
// unset), with a small venue: tables 5 (free), 6 (parked), 7 (joined to 8),
// 8, 9 (free but pointing at open order 500) and 105 (waiter 5's error table).
class ImportFixture : public ::testing::TestWithParam<DriverKind> {
public:
    // The program folder and databases only, for a helper process that reuses them.
    static void attach(const QString &folder);

protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql, const QVariantMap &params = {});
    QVariant value(const QString &sql, const QVariantMap &params = {});
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"));
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Cuvodesk.ini as the fixture writes it: sale desk 1, orders exported as .CMD files
    // into the folder that the order monitor's INI names.
    QByteArray backOfficeIni() const;
    // The text of every line of the monitor list.
    QStringList monitor() const;
    bool importa(const QString &testo, const QString &palmare = QStringLiteral("TESSARO1"));
    // After an import of table 5 killed half way: no open order at all, the table's
    // operation number and the customer's acquisition table as before it.
    void expectNoOpenOrderLeft();

    QTemporaryDir m_dir;
    QTemporaryDir m_busDir;
    std::unique_ptr<Database> m_db;
    // The run's INI files, read by dm.
    ProgramIni settings;
    std::unique_ptr<TDmImportComande> dm;
    // The lines the import lists in the monitor window's LbFile and LbMonitor.
    QStringList lbFile;
    QStringList lbMonitor;
    QStringList avvisi;
    bool parcheggiato = false;
    QString normalizzata;

private:
    std::unique_ptr<TestSupport::TempAliases> m_aliases;
};

#define IMPORT_FIXTURE_INSTANTIATE(Suite) POS_INSTANTIATE_ON_ENGINES(Suite)
