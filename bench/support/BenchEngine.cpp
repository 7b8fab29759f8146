/*
 * Picks the database engine of a benchmark run from the environment and sets a demo venue up on
 * it. The label and the venue both go through BenchEngine(), so they agree throughout a run.
 */
#include "BenchEngine.h"

#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "OperationError.h"
#include "TempAliases.h"

#include <stdexcept>

DriverKind BenchEngine()
{
    // Read once: later changes to the variable have no effect. A throw leaves the static unset, so
    // the next call tries again.
    static const DriverKind driver = [] {
        const QString asked = qEnvironmentVariable("POS_BENCH_ENGINE").toLower();
        if (asked.isEmpty() || asked == QLatin1String("sqlite"))
            return DriverKind::Sqlite;
        if (asked != QLatin1String("postgres"))
            throw OperationError(QStringLiteral("POS_BENCH_ENGINE: sqlite or postgres"));
        if (!TestSupport::engineAvailable(DriverKind::Postgres))
            throw OperationError(QStringLiteral(
                "POS_BENCH_ENGINE=postgres without POS_PG_PORT: start scripts/pg-private first"));
        return DriverKind::Postgres;
    }();
    return driver;
}

const char *EngineLabel()
{
    return BenchEngine() == DriverKind::Postgres ? "postgres" : "sqlite";
}

std::unique_ptr<TestSupport::TempPgDatabase> UseBenchEngine(DemoVenue &venue)
{
    return TestSupport::useVenueEngine(venue, BenchEngine(), QStringLiteral("bench"));
}
