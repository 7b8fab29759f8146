#include "DataFormsFixture.h"

#include "Database.h"
#include "SharedDemoVenue.h"
#include "TLookupCatalogue.h"

#include <QLocale>
#include <QWidget>

namespace {
std::unique_ptr<TLookupCatalogue> g_catalogue;

// Frees the catalogue before the venue closes its databases.
class CatalogueEnvironment : public ::testing::Environment {
public:
    void TearDown() override { g_catalogue.reset(); }
};
} // namespace

void DemoVenueTest::SetUpTestSuite()
{
    if (g_catalogue)
        return;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Database *main = cuvoro();
    Database *config = rrConfig();
    static const auto *environment = ::testing::AddGlobalTestEnvironment(new CatalogueEnvironment);
    Q_UNUSED(environment);
    g_catalogue = std::make_unique<TLookupCatalogue>(main, config);
    for (int n = 1; n <= TLookupCatalogue::Count; ++n)
        g_catalogue->open(n);
}

void DemoVenueTest::TearDownTestSuite() { }

void DemoVenueTest::SetUp()
{
    ASSERT_TRUE(cuvoro() && cuvoro()->isOpen());
}

Database *DemoVenueTest::cuvoro()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVOMATEURO"));
}

Database *DemoVenueTest::rrConfig()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVORCONFIGEURO"));
}

TLookupCatalogue *DemoVenueTest::catalogue()
{
    return g_catalogue.get();
}
