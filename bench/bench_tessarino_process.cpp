// The touch program run as a user starts it, up to its sale screen behind the login:
// the process, Qt, settings, databases, data modules and windows, on the demo venue and
// on the venue after a year of trading.
#include "BenchMain.h"
#include "BenchVenue.h"
#include "ProgramRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using Venue = BenchVenue;

Venue &venue(benchmark::State &state)
{
    return benchVenue(state, BenchPrograms::Separate);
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
    return runBenchmarks<QCoreApplication>(argc, argv, [] { releaseBenchVenue(); });
}
