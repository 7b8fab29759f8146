#pragma once

// The table tests work on the order module's fixture: the demo schema, the station's
// temporary database and a TDmTouchTables with fixed settings.
#include "HelperProcess.h"
#include "OrderTestDb.h"
#include "SaleStation.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using TableTestDb = OrderTestDb;
using TableOrderSettings = FixedOrderSettings;
using TableOrderUi = ScriptedOrderUi;

// Adds an element (kind: 1 article, 2 variant, 3 message) to the order of dm at VAT 10%,
// ordered now by the waiter.
inline void addOrderElement(TDmTouchTables &dm, int &course, const QString &code, int kind,
    double qty, double price, int waiter = 7)
{
    dm.AggiungiElemento({.code = code,
                            .kind = kind,
                            .quantity = qty,
                            .price = price,
                            .vat = 10,
                            .orderTime = SystemClock::now(),
                            .waiter = waiter},
        course);
}

// A second sale station in a helper process of a test (a role of the test binary),
// joined to the test's station through its dbengine.ini and private folder: the order
// module and the open-order store of till cassa over the station's databases.
class JoinedTableStation {
public:
    JoinedTableStation(const QString &iniFile, const QString &privateDir, int cassa)
        : station(TestSupport::SaleStation::join(iniFile, privateDir))
        , settings(withCassa(cassa))
        , lookup(&station->cuvo(), settings)
        , dm({&station->touch(), &station->cuvo(), &station->temp(), &station->prova()}, lookup,
              settings, ui)
        , numeri(&station->cuvo())
        , store(ini, dm, lookup, station->cuvo(), numeri, cassa)
    {
    }

    std::unique_ptr<TestSupport::SaleStation> station;
    ProgramIni ini;
    FixedOrderSettings settings;
    ScriptedOrderUi ui;
    TDmTouchLookup lookup;
    TDmTouchTables dm;
    TDmModificaTavolo numeri;
    TDmOpenOrder store;

private:
    static FixedOrderSettings withCassa(int cassa)
    {
        FixedOrderSettings s;
        s.cassa = cassa;
        return s;
    }
};

// The shared databases of sale stations on SQLite files or PostgreSQL schemas (skipped
// without the test command's private server), this test being station 0 ("priv0"); the
// other stations are helper processes (roles of the test binary) with a private folder
// and a temporary database each. A suite fills the databases in SetUpStation.
class TwoStationsTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        m_station = std::make_unique<TestSupport::SaleStation>(GetParam(), QStringLiteral("priv0"));
        m_ini = m_station->iniFile();
        if (ready())
            SetUpStation(m_station->cuvo());
    }

    // The suite's own rows, written once this station's databases are open; not run for a
    // skipped test.
    virtual void SetUpStation(Database &) { }

    void TearDown() override
    {
        m_helpers.clear();
        m_station.reset();
    }

    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // Starts station n ("priv<n>") in the role, given the dbengine.ini, its private
    // folder and then the arguments.
    TestSupport::HelperProcess *startStation(
        const QString &role, int n, const QStringList &arguments)
    {
        m_helpers.push_back(std::make_unique<TestSupport::HelperProcess>());
        TestSupport::HelperProcess *p = m_helpers.back().get();
        EXPECT_TRUE(p->startRole(role,
            QStringList {m_ini, m_station->filePath(QStringLiteral("priv%1").arg(n))} + arguments));
        return p;
    }

    std::unique_ptr<TestSupport::SaleStation> m_station;
    QString m_ini;
    std::vector<std::unique_ptr<TestSupport::HelperProcess>> m_helpers;
};
