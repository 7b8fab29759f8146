#pragma once

// The table tests work on the order module's fixture: the demo schema, the station's
// temporary database and a TDmTouchTables with fixed settings.
#include "OrderTestDb.h"
#include "SaleStation.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"

#include <QDateTime>
#include <QString>
#include <memory>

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
                            .orderTime = QDateTime::currentDateTime(),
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
        , store(dm, lookup, station->cuvo(), numeri, cassa)
    {
    }

    std::unique_ptr<TestSupport::SaleStation> station;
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
