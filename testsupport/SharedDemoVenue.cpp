#include "SharedDemoVenue.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Session.h"
#include "TempAliases.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TestSupport {
namespace {

struct Venue {
    QTemporaryDir dir;
    // In the order they were opened; closed the other way round.
    std::vector<std::pair<QString, std::unique_ptr<Database>>> databases;
};

std::unique_ptr<Venue> g_venue;

void closeVenue()
{
    if (!g_venue)
        return;
    while (!g_venue->databases.empty())
        g_venue->databases.pop_back();
    g_venue.reset();
}

// Closes the venue when a test ends (after its fixture is gone), so that the next test
// gets a copy of its own and never the rows an earlier one left.
class VenueListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo &) override { closeVenue(); }
};

// A venue made outside any test (a suite's or an environment's set-up) closes at the end.
class VenueEnvironment : public ::testing::Environment {
public:
    void TearDown() override { closeVenue(); }
};

Venue &venue()
{
    if (!g_venue) {
        static const bool registered = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(new VenueListener);
            ::testing::AddGlobalTestEnvironment(new VenueEnvironment);
            return true;
        }();
        Q_UNUSED(registered);
        auto made = std::make_unique<Venue>();
        DemoVenueCopy copy(made->dir.path());
        session().setConfigFileName(copy.engineConfigFile());
        g_venue = std::move(made);
    }
    return *g_venue;
}

} // namespace

QString SharedDemoVenue::folder()
{
    return venue().dir.path();
}

Database *SharedDemoVenue::database(const QString &alias)
{
    Venue &v = venue();
    for (const auto &[name, db] : v.databases)
        if (name == alias)
            return db.get();
    auto db = std::make_unique<Database>(session());
    db->open(alias);
    v.databases.emplace_back(alias, std::move(db));
    return v.databases.back().second.get();
}

} // namespace TestSupport
