#pragma once

#include <QString>

class Database;

namespace TestSupport {

// The demo venue shared by every test of a test program (copying it for each test would
// cost seconds): copied on first use into a temporary folder, with the session pointed at
// it; its databases are opened on first asking and stay open. When the program's tests
// end the databases are closed and the folder removed, after the environments that were
// added later (a fixture's own catalogue over the databases goes first).
class SharedDemoVenue {
public:
    static QString folder();
    // The alias's database of the venue, the same one at each call.
    static Database *database(const QString &alias);
};

} // namespace TestSupport
