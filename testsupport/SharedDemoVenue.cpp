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

class VenueEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!g_venue)
            return;
        while (!g_venue->databases.empty())
            g_venue->databases.pop_back();
        g_venue.reset();
    }
};

Venue &venue()
{
    if (!g_venue) {
        static const auto *environment = ::testing::AddGlobalTestEnvironment(new VenueEnvironment);
        Q_UNUSED(environment);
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
