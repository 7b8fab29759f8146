#pragma once

#include "AliasParams.h"

#include <QString>
#include <memory>

class DemoVenue;

namespace TestSupport {

class TempPgDatabase;

// A demo venue about to be made, on the engine `driver`: on PostgreSQL a database of
// its own on the private server (its name begins with `name`), dropped when the returned
// object goes, so keep it as long as the venue; nothing on SQLite.
std::unique_ptr<TempPgDatabase> useVenueEngine(
    DemoVenue &venue, DriverKind driver, const QString &name);

} // namespace TestSupport
