#pragma once

#include <QString>

class Database;

namespace TestSupport {

// The demo venue of the running test, reached from the fixture's static helpers: copied on
// first use in the test into a temporary folder, with the session pointed at it; its
// databases are opened on first asking and stay open for the rest of the test. When the
// test ends (its fixture already destroyed) the databases are closed and the folder
// removed, so each test starts on a venue of its own however many run in one process.
class SharedDemoVenue {
public:
    static QString folder();
    // The alias's database of the venue, the same one at each call.
    static Database *database(const QString &alias);
};

} // namespace TestSupport
