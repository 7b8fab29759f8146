#pragma once

#include "TempAliases.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

class Database;

// A main database on the test's engine with the few master rows and closed sales each
// report test writes.
class SalesFixture {
public:
    explicit SalesFixture(DriverKind driver);
    ~SalesFixture();

    Database &db() { return *m_db; }
    // The test-bill database beside it, made on first use.
    Database &prova();
    void insert(const QString &table, const QVariantMap &values);
    void article(int id, const QString &description, const QString &classe, double standardPrice);
    void merchClass(const QString &id, const QString &description, const QVariant &perc = {});
    void table(int id, int room);
    // A closed sale (fraction 1) with its document and entry dates.
    void sale(int progressivo, const QDateTime &at, const QVariantMap &fields = {});
    void line(int progressivo, int riga, int articolo, double qta, double prezzo,
        const QVariantMap &fields = {});
    void variant(int progressivo, int riga, int variante, double prezzo);

private:
    TestSupport::TempAliases m_aliases;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_prova;
};

// A test on each engine (skipped where the engine is not set up) over a fresh fixture `f`
// that the test fills with its rows in fill(); `italian`: numbers and dates read and print
// the Italian way until the test ends.
class SalesFixtureTest : public ::testing::TestWithParam<DriverKind> {
protected:
    explicit SalesFixtureTest(bool italian = false)
        : m_italian(italian)
    {
    }

    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        if (m_italian)
            QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        f = std::make_unique<SalesFixture>(GetParam());
        fill();
    }
    void TearDown() override
    {
        if (m_italian)
            QLocale::setDefault(QLocale::c());
    }
    virtual void fill() { }

    std::unique_ptr<SalesFixture> f;

private:
    bool m_italian;
};

// The same with the Italian numbers and dates.
class ItalianSalesFixtureTest : public SalesFixtureTest {
protected:
    ItalianSalesFixtureTest()
        : SalesFixtureTest(true)
    {
    }
};
