// The touch program's start-up up to its login, on the demo venue and on the venue after a
// year of trading: settings, databases, data modules and the rooms screen created and
// painted as the program does, the login not answered.
#include "StartupBench.h"
#include "TouchProgram.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The touch program: back-office settings, network check, private directory, databases,
// splash screen, the program's data modules and the rooms screen painted.
void BM_TouchToLogin(benchmark::State &state)
{
    startupVenue(state, QStringLiteral("Tessarino"));
    TouchProgram program;
    for (auto _ : state) {
        if (!program.start()) {
            startupFailed(state, program.messages);
            break;
        }
        state.PauseTiming();
        program.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_TouchToLogin)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runStartupBenchmarks(argc, argv);
}
