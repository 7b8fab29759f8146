#pragma once

#include "TempAliases.h"

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// The demo venue of a benchmark run, made once per process on the run's engine; the
// year of trading is added the first time a benchmark asks for it (its first argument
// is 1), so the empty venue's figures come before it.
struct BenchVenue {
    QTemporaryDir dir;
    // The venue's database on PostgreSQL runs.
    std::unique_ptr<TestSupport::TempPgDatabase> pg;
    QString folder;
    bool year = false;
};

// How a benchmark runs the programs: in its own process (the program folder, the
// per-user registry and the Italian conventions point at the venue too), or as
// separate processes that only need the session's engine configuration.
enum class BenchPrograms { InProcess, Separate };

// The venue, labelled "empty" or "year" on the benchmark's state.
BenchVenue &benchVenue(benchmark::State &state, BenchPrograms programs);

// Frees the venue before the application object goes, so its databases close while Qt is up.
void releaseBenchVenue();
