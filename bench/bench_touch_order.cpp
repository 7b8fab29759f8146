// The order module on a station: 100 order lines (50 articles, each with a variant)
// added through the operator's add operation, then the whole order regrouped.
#include "BenchMain.h"
#include "BenchOrderStation.h"
#include "SystemClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Freed before the application object, so the databases close while Qt is up.
std::unique_ptr<BenchOrderStation> g_station;

// The station, on the venue after a year of trading for the benchmark's argument 1.
TDmTouchTables &orderModule(benchmark::State &state)
{
    if (!g_station) {
        g_station = std::make_unique<BenchOrderStation>();
        for (int a = 1; a <= 10; ++a)
            g_station->cuvo->exec(
                QStringLiteral(
                    "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, RAGGRUPPAMENTO) "
                    "VALUES (:ID, :D, :P, :R)"),
                {{QStringLiteral("ID"), a},
                    {QStringLiteral("D"), QStringLiteral("Articolo %1").arg(a)},
                    {QStringLiteral("P"), 2.0 + a}, {QStringLiteral("R"), a % 3}});
        g_station->openOrderModule();
    }
    g_station->useVenueOf(state);
    return *g_station->dm;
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
        addVariant(dm, i, now, course);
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
