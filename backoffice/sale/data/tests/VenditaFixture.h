#pragma once

#include "AliasParams.h"
#include "ScriptedPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class Database;
class TDmModificaTavolo;
class TDmVendita;
namespace TestSupport {
class DemoVenueCopy;
}

// The demo venue on each engine with the sale data module over its main database.
class VenditaTest : public ::testing::TestWithParam<DriverKind> {
protected:
    VenditaTest();
    ~VenditaTest() override;
    // Opens the venue and the module, then SetUpVenue unless the engine is missing or the
    // opening failed.
    void SetUp() override;
    void TearDown() override;
    // What a test adds to the opened venue.
    virtual void SetUpVenue() { }

    Database &db() const { return *m_db; }
    // The venue's dbengine.ini: what a second program of the test opens.
    QString engineConfigFile() const;
    Database &prova() const { return *m_prova; }
    TDmVendita &dm() const { return *m_dm; }
    // A new module with UtilizzoPrezzoSt as given.
    std::unique_ptr<TDmVendita> module(bool utilizzoPrezzoSt) const;
    // The next sale number of till 1.
    int nuovoNumero();

    // The column V of the first row (invalid without a row).
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const;
    void exec(const QString &sql, const QVariantMap &params = {}) const;
    // An open order header (part 0) for a table, and its lines (article, quantity, price).
    void ordine(int progressivo, int tavolo, const QList<std::tuple<int, double, double>> &righe,
        int frazionamento = 0) const;
    // Every row of an operation in the four open-order tables, each as
    // "table:FIELD=value,..." with its fields sorted, the rows sorted: what a test
    // compares before and after an operation that must leave the order as it was.
    QStringList righeOperazione(int progressivo) const;

    ScriptedPrompter prompter;

private:
    void apriVenue();

    QTemporaryDir m_dir;
    QTemporaryDir m_bus;
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
    std::unique_ptr<Database> m_db, m_prova;
    std::unique_ptr<TDmVendita> m_dm;
    std::unique_ptr<TDmModificaTavolo> m_numeri;
};
