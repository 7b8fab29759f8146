// The order module on a station: 100 order lines (50 articles, each with a variant)
// added through the operator's add operation, then the whole order regrouped.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchTouchOrder.h"
#include "Catalogue.h"
#include "Database.h"
#include "SaleStation.h"
#include "SystemClock.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "YearOfTrading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Station {
    // The station's databases on the run's engine, temporary.
    std::unique_ptr<TestSupport::SaleStation> sale;
    Database *touch = nullptr, *cuvo = nullptr, *temp = nullptr, *prova = nullptr;
    BenchOrderSettings settings;
    SilentOrderUi ui;
    std::unique_ptr<TDmTouchLookup> lookup;
    std::unique_ptr<TDmTouchTables> dm;
    bool year = false;
};

// Freed before the application object, so the databases close while Qt is up.
std::unique_ptr<Station> g_station;

Station &station()
{
    std::unique_ptr<Station> &s = g_station;
    if (s)
        return *s;
    s = std::make_unique<Station>();
    s->sale = std::make_unique<TestSupport::SaleStation>(BenchEngine());
    s->touch = &s->sale->touch();
    s->cuvo = &s->sale->cuvo();
    s->prova = &s->sale->prova();
    s->temp = &s->sale->temp();
    Database &m = *s->cuvo;
    m.exec(QStringLiteral("INSERT INTO Cliente (ID) VALUES (1)"));
    for (int a = 1; a <= 10; ++a)
        m.exec(
            QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, RAGGRUPPAMENTO) "
                           "VALUES (:ID, :D, :P, :R)"),
            {{QStringLiteral("ID"), a}, {QStringLiteral("D"), QStringLiteral("Articolo %1").arg(a)},
                {QStringLiteral("P"), 2.0 + a}, {QStringLiteral("R"), a % 3}});
    for (int v = 1; v <= 3; ++v)
        m.exec(QStringLiteral(
                   "INSERT INTO T_varianti (ID, DESCRIZIONE, PREZZO) VALUES (:ID, :D, 0.5)"),
            {{QStringLiteral("ID"), 100 + v},
                {QStringLiteral("D"), QStringLiteral("Variante %1").arg(v)}});
    s->lookup = std::make_unique<TDmTouchLookup>(s->cuvo, s->settings);
    s->dm = std::make_unique<TDmTouchTables>(
        TouchOrderDatabases {s->touch, s->cuvo, s->temp, s->prova}, *s->lookup, s->settings, s->ui);
    return *s;
}

// The station, on the venue after a year of trading for the benchmark's argument 1.
TDmTouchTables &orderModule(benchmark::State &state)
{
    Station &s = station();
    if (state.range(0) && !s.year) {
        AddYearOfTrading(*s.cuvo);
        s.year = true;
    }
    state.SetLabel(VenueLabel(s.year));
    return *s.dm;
}

// 50 articles of 10 kinds, each followed by one of 3 variants: equal pairs recur.
void addHundredLines(TDmTouchTables &dm)
{
    int course = 0;
    const QDateTime now = SystemClock::now();
    for (int i = 0; i < 50; ++i) {
        const QString art = QString::number(1 + i % 10);
        dm.AggiungiElemento(
            {.code = art, .kind = 1, .price = 2.0 + 1 + i % 10, .orderTime = now, .waiter = 1},
            course);
        dm.AggiungiElemento({.code = QString::number(101 + i % 3),
                                .kind = 2,
                                .quantity = 0,
                                .price = 0.5,
                                .orderTime = now,
                                .waiter = 1},
            course);
    }
}

void BM_AddHundredLinesWithVariants(benchmark::State &state)
{
    TDmTouchTables &dm = orderModule(state);
    for (auto _ : state) {
        state.PauseTiming();
        dm.SvuotaComanda();
        state.ResumeTiming();
        addHundredLines(dm);
    }
    state.counters["per_line"] = benchmark::Counter(100 * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RegroupHundredLines(benchmark::State &state)
{
    TDmTouchTables &dm = orderModule(state);
    for (auto _ : state) {
        state.PauseTiming();
        dm.SvuotaComanda();
        addHundredLines(dm);
        state.ResumeTiming();
        if (!dm.RaggruppaComanda())
            state.SkipWithError("regroup failed");
    }
}
// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_AddHundredLinesWithVariants)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegroupHundredLines)->ArgName("year")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddHundredLinesWithVariants)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegroupHundredLines)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] { g_station.reset(); });
}
