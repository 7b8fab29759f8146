#pragma once

#include "BenchEngine.h"
#include "BenchTouchOrder.h"
#include "Database.h"
#include "SaleStation.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "YearOfTrading.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

// A sale station on the run's engine, temporary, for the benchmarks of the touch order
// module: its databases with customer 1 and the variants 101 to 103 (0,50 each), and the
// order module over them. The benchmark puts in its articles, then opens the module.
struct BenchOrderStation {
    BenchOrderStation()
        : sale(BenchEngine())
        , touch(&sale.touch())
        , cuvo(&sale.cuvo())
        , temp(&sale.temp())
        , prova(&sale.prova())
    {
        cuvo->exec(QStringLiteral("INSERT INTO Cliente (ID) VALUES (1)"));
        for (int v = 1; v <= 3; ++v)
            cuvo->exec(
                QStringLiteral(
                    "INSERT INTO T_varianti (ID, DESCRIZIONE, PREZZO) VALUES (:ID, :D, 0.5)"),
                {{QStringLiteral("ID"), 100 + v},
                    {QStringLiteral("D"), QStringLiteral("Variante %1").arg(v)}});
    }

    void openOrderModule()
    {
        lookup = std::make_unique<TDmTouchLookup>(cuvo, settings);
        dm = std::make_unique<TDmTouchTables>(
            TouchOrderDatabases {touch, cuvo, temp, prova}, *lookup, settings, ui);
    }

    // The venue after a year of trading from the first benchmark whose argument is 1 on,
    // and the benchmark labelled with it.
    void useVenueOf(benchmark::State &state)
    {
        if (state.range(0) && !year) {
            AddYearOfTrading(*cuvo);
            year = true;
        }
        state.SetLabel(VenueLabel(year));
    }

    TestSupport::SaleStation sale;
    Database *touch, *cuvo, *temp, *prova;
    BenchOrderSettings settings;
    SilentOrderUi ui;
    std::unique_ptr<TDmTouchLookup> lookup;
    std::unique_ptr<TDmTouchTables> dm;
    bool year = false;
};

// The station's variant 101 + n % 3 (0,50) on the order line added last, by waiter 1.
inline void addVariant(TDmTouchTables &dm, int n, const QDateTime &orderTime, int &course)
{
    dm.AggiungiElemento({.code = QString::number(101 + n % 3),
                            .kind = 2,
                            .quantity = 0,
                            .price = 0.5,
                            .orderTime = orderTime,
                            .waiter = 1},
        course);
}
