#pragma once

#include "OrderTestDb.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TestBillStore.h"
#include "TouchRegistrationSettings.h"
#include "UApplication.h"

// The units a sale is closed through, over an order test database, wired as the touch
// program wires them on till 1: the table numbering on CUVORO, the open-order unit, the
// test-bill store on TrCuvoProva and the sale registration. Build it once the fixture's
// own rows are in: the numbering opens its tables on construction.
struct SaleRegistrationChain {
    SaleRegistrationChain(
        OrderTestDb &db, const TouchRegistrationSettings &settings, bool salvaSondeo)
        : numeri(&db.cuvo())
        , store(ini, db.dm(), db.lookup(), db.cuvo(), numeri, 1)
        , sondeo(&db.prova(), salvaSondeo)
        , reg(db.dm(), db.lookup(), store, sondeo, settings, db.ui)
    {
    }

    ProgramIni ini;
    TDmModificaTavolo numeri;
    TDmOpenOrder store;
    TestBillStore sondeo;
    TDmRegistraVendita reg;
};
