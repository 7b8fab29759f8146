// The archiving of history on the venue after a year of trading: the whole year moved
// into the history tables, then brought back (each once: a move empties its source).
#include "BenchEngine.h"
#include "BenchMain.h"
#include "Catalogue.h"
#include "Database.h"
#include "SystemClock.h"
#include "TDmArchiviazione.h"
#include "TempAliases.h"
#include "YearOfTrading.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Members are destroyed from last to first, so the database closes before the aliases it was
// opened through go away.
struct Venue {
    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> mat;
    QTemporaryDir history;
    YearOfTradingResult year;
    QDate last = SystemClock::today().addDays(-1);
};
std::unique_ptr<Venue> g_venue;

// Built on first use and then shared: recovery needs the rows that archiving left in the history
// folder.
Venue &venue()
{
    if (!g_venue) {
        g_venue = std::make_unique<Venue>();
        g_venue->aliases = std::make_unique<TestSupport::TempAliases>(BenchEngine());
        g_venue->aliases->add(QLatin1String(Alias::Mat));
        g_venue->aliases->useInSession(TestSupport::session());
        g_venue->mat
            = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
        g_venue->year = AddYearOfTrading(*g_venue->mat, SystemClock::today());
    }
    return *g_venue;
}

void run(benchmark::State &state, TDmArchiviazione::Direzione direzione)
{
    // Fetched before the loop, so that building the year stays out of the measured time.
    Venue &v = venue();
    state.SetLabel(EngineLabel());
    qint64 rows = 0;
    for (auto _ : state) {
        if (v.history.path().isEmpty())
            state.SkipWithError("no history folder");
        TDmArchiviazione dm(*v.mat, nullptr);
        dm.Run(v.last.addYears(-1).addDays(-1), v.last, v.history.path(), direzione);
        rows = dm.righeSpostate();
    }
    state.counters["rows"] = double(rows);
    // Sales and their lines are the least that must move; other rows may add to the count. A run
    // that moved too little is reported as an error, not as a fast time.
    if (rows < v.year.sales + v.year.lines)
        state.SkipWithError("fewer rows moved than the year holds");
}

void BM_ArchiveYear(benchmark::State &state)
{
    run(state, TDmArchiviazione::Direzione::Archiviazione);
}
void BM_RecoverYear(benchmark::State &state)
{
    run(state, TDmArchiviazione::Direzione::Recupero);
}
// Benchmarks run in the order they are registered, so archiving must stay above recovery. Real
// time also counts the waits for disk and database server, which processor time would miss.
BENCHMARK(BM_ArchiveYear)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RecoverYear)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Releases the venue through the runner; left alone, the global would live on until after main
    // returns.
    return runBenchmarks<QCoreApplication>(argc, argv, [] { g_venue.reset(); });
}
