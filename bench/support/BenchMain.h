#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <functional>

// The main() of a benchmark executable: the offscreen platform, the application object of
// the kind its benchmarks need (QCoreApplication, QGuiApplication or QApplication), the
// run, then `release` (what the benchmarks kept: their databases, the venue) while the
// application still exists.
template<class Application>
int runBenchmarks(int argc, char **argv, const std::function<void()> &release = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (release)
        release();
    benchmark::Shutdown();
    return 0;
}
