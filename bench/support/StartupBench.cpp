/*
 * Wraps the shared benchmark venue for programs measured at start-up: startupVenue() names the
 * program, startupFailed() reports a stopped start, and runStartupBenchmarks() runs it all.
 */
#include "StartupBench.h"

#include "ProgramFolder.h"
#include "UApplication.h"

#include <QApplication>
#include <string>

BenchVenue &startupVenue(benchmark::State &state, const QString &program)
{
    BenchVenue &v = benchVenue(state, BenchPrograms::InProcess);
    ProgramFolder::setProgramName(program);
    QApplication::setApplicationName(program);
    return v;
}

void startupFailed(benchmark::State &state, const QStringList &why)
{
    // SkipWithError keeps the pointer, not the text.
    static std::string text;
    text = why.join(QLatin1Char('\n')).toStdString();
    // With no messages the text is empty, so a fixed reason is given.
    state.SkipWithError(text.empty() ? "start-up stopped" : text.c_str());
}

int runStartupBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Must precede the end of `app`, which the venue's databases need.
    releaseBenchVenue();
    benchmark::Shutdown();
    return 0;
}
