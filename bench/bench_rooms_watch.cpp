// A rooms map with no change notices (no handheld server, no relay client): how long a
// change another station commits to a table takes to reach the map through the map's own
// periodic read of the tables' state, and what that read costs, on the empty venue and on
// the venue after a year of trading (the read is over the tables alone: flat with history).
//
// RoomsWatchDelay: each iteration is one change, made on a connection of its own at a
// random moment of the read's interval; its time is the delay from the commit to the map's
// report. The counters give the distribution over the run (median, 90th percentile, worst,
// and the share of changes shown after more than a second).
#include "BenchMain.h"
#include "BenchVenue.h"
#include "Database.h"
#include "TavoliWatch.h"
#include "TempAliases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The map's connection and the other station's.
struct Connessioni {
    std::unique_ptr<Database> mappa;
    std::unique_ptr<Database> stazione;
};
std::unique_ptr<Connessioni> g_db;

Connessioni &venue(benchmark::State &state)
{
    benchVenue(state, BenchPrograms::InProcess);
    if (!g_db) {
        g_db = std::make_unique<Connessioni>();
        for (auto *db : {&g_db->mappa, &g_db->stazione}) {
            *db = std::make_unique<Database>(TestSupport::session());
            (*db)->open(QStringLiteral("CUVOMATEURO"));
        }
    }
    return *g_db;
}

int primoTavolo(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT MIN(ID) AS ID FROM T_tavolo"));
    return q.next() ? q.value(QStringLiteral("ID")).toInt() : 0;
}

void attendi(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(std::lround(p * double(v.size() - 1)));
    return v[std::min(i, v.size() - 1)];
}

void RoomsWatchDelay(benchmark::State &state)
{
    Connessioni &c = venue(state);
    const int tavolo = primoTavolo(*c.stazione);
    if (tavolo == 0) {
        state.SkipWithError("venue without tables");
        return;
    }
    TavoliWatch watch([&c] { return LeggiStatiTavoli(*c.mappa); });
    QElapsedTimer orologio;
    bool visto = false;
    QEventLoop attesa;
    QObject::connect(&watch, &TavoliWatch::cambiato, [&](const StatoTavolo &s) {
        if (s.tavolo != tavolo)
            return;
        visto = true;
        attesa.quit();
    });
    watch.Avvia();
    std::vector<double> ritardi;
    bool occupato = false;
    for (auto _ : state) {
        attendi(int(QRandomGenerator::global()->bounded(TavoliWatch::IntervalloMs)));
        occupato = !occupato;
        visto = false;
        c.stazione->exec(QStringLiteral("UPDATE T_tavolo SET FL_STATO = :S, NR_COPERTI = :C "
                                        "WHERE ID = :T"),
            {{QStringLiteral("S"), occupato ? QStringLiteral("C") : QStringLiteral("L")},
                {QStringLiteral("C"), occupato ? 2 : 0}, {QStringLiteral("T"), tavolo}});
        orologio.start();
        QTimer scadenza;
        scadenza.setSingleShot(true);
        QObject::connect(&scadenza, &QTimer::timeout, &attesa, &QEventLoop::quit);
        scadenza.start(10 * TavoliWatch::IntervalloMs);
        if (!visto)
            attesa.exec();
        const double ms = double(orologio.nsecsElapsed()) / 1e6;
        if (!visto) {
            state.SkipWithError("the change never reached the map");
            break;
        }
        ritardi.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    watch.Ferma();
    c.stazione->exec(QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'L', NR_COPERTI = 0 WHERE "
                                    "ID = :T"),
        {{QStringLiteral("T"), tavolo}});
    const auto oltre
        = std::count_if(ritardi.begin(), ritardi.end(), [](double d) { return d > 1000; });
    state.counters["p50_ms"] = percentile(ritardi, 0.5);
    state.counters["p90_ms"] = percentile(ritardi, 0.9);
    state.counters["max_ms"]
        = ritardi.empty() ? 0 : *std::max_element(ritardi.begin(), ritardi.end());
    state.counters["over_1s"] = double(oltre);
    state.counters["changes"] = double(ritardi.size());
}

// One read of every table's state, as the map makes it each interval.
void RoomsWatchRead(benchmark::State &state)
{
    Connessioni &c = venue(state);
    for (auto _ : state) {
        const QList<StatoTavolo> stati = LeggiStatiTavoli(*c.mappa);
        benchmark::DoNotOptimize(stati.size());
    }
}

// The empty venue first, then the year of trading (added by the first benchmark with 1).
BENCHMARK(RoomsWatchRead)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoomsWatchDelay)->Arg(0)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RoomsWatchRead)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoomsWatchDelay)->Arg(1)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] {
        g_db.reset();
        releaseBenchVenue();
    });
}
