#pragma once

#include "AliasParams.h"

#include <memory>

class DemoVenue;
namespace TestSupport {
class TempPgDatabase;
}

// The engine a benchmark run works on: SQLite, or PostgreSQL with POS_BENCH_ENGINE=postgres,
// on the private server of the test command (scripts/pg-private: POS_PG_HOST, POS_PG_PORT,
// POS_PG_USER). Throws std::runtime_error when PostgreSQL is asked for without a server.
DriverKind BenchEngine();
// "sqlite" or "postgres", for a benchmark's label.
const char *EngineLabel();

// A demo venue on the run's engine: on PostgreSQL a database of its own on the private
// server, dropped when the returned object goes (keep it as long as the venue).
std::unique_ptr<TestSupport::TempPgDatabase> UseBenchEngine(DemoVenue &venue);
