/*
 * Creates the database before telling the venue about it, since usePostgres needs the full name,
 * which only begins with the one requested.
 */
#include "DemoVenueEngine.h"

#include "DemoVenue.h"
#include "TempAliases.h"

namespace TestSupport {

std::unique_ptr<TempPgDatabase> useVenueEngine(
    DemoVenue &venue, DriverKind driver, const QString &name)
{
    if (driver != DriverKind::Postgres)
        return {};
    auto db = std::make_unique<TempPgDatabase>(name);
    venue.usePostgres(
        TempPgDatabase::host(), TempPgDatabase::port(), db->name(), TempPgDatabase::user());
    return db;
}

} // namespace TestSupport
