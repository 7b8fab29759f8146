// The touch program run as a user starts it, up to its sale screen behind the login:
// the process, Qt, settings, databases, data modules and windows, on the demo venue and
// on the venue after a year of trading.
#include "BenchEngine.h"
#include "Database.h"
#include "DemoVenue.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TempAliases.h"
#include "YearOfTrading.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Venue {
    QTemporaryDir dir;
    // The venue's database on PostgreSQL runs.
    std::unique_ptr<TestSupport::TempPgDatabase> pg;
    QString folder;
    bool year = false;
};

std::unique_ptr<Venue> g_venue;

Venue &venue(benchmark::State &state)
{
    if (!g_venue) {
        g_venue = std::make_unique<Venue>();
        g_venue->folder = g_venue->dir.filePath(QStringLiteral("venue"));
        DemoVenue demo(g_venue->folder);
        g_venue->pg = UseBenchEngine(demo);
        demo.create();
        Session::instance().setConfigFileName(demo.engineConfigFile());
    }
    Venue &v = *g_venue;
    if (state.range(0) && !v.year) {
        Database mat;
        mat.open(QStringLiteral("CUVOMATEURO"));
        AddYearOfTrading(mat);
        v.year = true;
    }
    state.SetLabel(VenueLabel(v.year));
    return v;
}

void BM_TessarinoProcessToLogin(benchmark::State &state)
{
    const Venue &v = venue(state);
    for (auto _ : state) {
        TestSupport::ProgramRun program;
        if (!program.start(QStringLiteral(TESSARINO_EXE), v.folder)
            || !program.waitForWindow(QStringLiteral("TWnSaleTouch"))) {
            static std::string text;
            text = program.output().toStdString();
            state.SkipWithError(text.empty() ? "tessarino did not start" : text.c_str());
            break;
        }
        state.PauseTiming();
        program.terminate();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TessarinoProcessToLogin)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_venue.reset();
    benchmark::Shutdown();
    return 0;
}
