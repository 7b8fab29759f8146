#include "DataFormsFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Session.h"
#include "TLookupCatalogue.h"
#include "TempAliases.h"

#include <QLocale>
#include <QWidget>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<Database> g_cuvoro;
std::unique_ptr<Database> g_rrConfig;
std::unique_ptr<TLookupCatalogue> g_catalogue;

class VenueEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        g_catalogue.reset();
        g_rrConfig.reset();
        g_cuvoro.reset();
        g_dir.reset();
    }
};
} // namespace

void DemoVenueTest::SetUpTestSuite()
{
    // One venue for the whole test program, freed by the environment at its end.
    if (g_cuvoro)
        return;
    static const auto *environment = ::testing::AddGlobalTestEnvironment(new VenueEnvironment);
    Q_UNUSED(environment);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    g_dir = std::make_unique<QTemporaryDir>();
    TestSupport::DemoVenueCopy venue(g_dir->path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    g_cuvoro = std::make_unique<Database>(TestSupport::session());
    g_cuvoro->open(QStringLiteral("CUVOMATEURO"));
    g_rrConfig = std::make_unique<Database>(TestSupport::session());
    g_rrConfig->open(QStringLiteral("CUVORCONFIGEURO"));
    g_catalogue = std::make_unique<TLookupCatalogue>(g_cuvoro.get(), g_rrConfig.get());
    for (int n = 1; n <= TLookupCatalogue::Count; ++n)
        g_catalogue->open(n);
}

void DemoVenueTest::TearDownTestSuite() { }

void DemoVenueTest::SetUp()
{
    ASSERT_TRUE(g_cuvoro && g_cuvoro->isOpen());
}

Database *DemoVenueTest::cuvoro()
{
    return g_cuvoro.get();
}

Database *DemoVenueTest::rrConfig()
{
    return g_rrConfig.get();
}

TLookupCatalogue *DemoVenueTest::catalogue()
{
    return g_catalogue.get();
}
