#pragma once

#include "BenchVenue.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// What the start-up benchmarks of the widget programs share: the venue set up for the
// program, a start-up that stopped reported on the run, and the run itself in an offscreen
// application.

// The venue, with the program's name on the program folder, the application and the
// application's settings read afresh.
BenchVenue &startupVenue(benchmark::State &state, const QString &program);

// Ends the run with the messages the stopped start-up showed.
void startupFailed(benchmark::State &state, const QStringList &why);

// Runs the benchmarks of this executable in an offscreen QApplication; the program's main().
int runStartupBenchmarks(int argc, char **argv);
