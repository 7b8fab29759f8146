// The touch program's start-up up to its login, on the demo venue and on the venue after a
// year of trading: settings, databases, data modules and the rooms screen created and
// painted as the program does, the login not answered.
#include "BenchVenue.h"
#include "ProgramFolder.h"
#include "TouchProgram.h"
#include "UApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using Venue = BenchVenue;

Venue &venue(benchmark::State &state, const QString &program)
{
    Venue &v = benchVenue(state, BenchPrograms::InProcess);
    ProgramFolder::setProgramName(program);
    ResetApplicationIni();
    return v;
}

void failed(benchmark::State &state, const QStringList &why)
{
    static std::string text;
    text = why.join(QLatin1Char('\n')).toStdString();
    state.SkipWithError(text.empty() ? "start-up stopped" : text.c_str());
}

// The touch program: back-office settings, network check, private directory, databases,
// splash screen, the program's data modules and the rooms screen painted.
void BM_TouchToLogin(benchmark::State &state)
{
    venue(state, QStringLiteral("Tessarino"));
    QApplication::setApplicationName(QStringLiteral("Tessarino"));
    TouchProgram program;
    for (auto _ : state) {
        if (!program.start()) {
            failed(state, program.messages);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    releaseBenchVenue();
    benchmark::Shutdown();
    return 0;
}
