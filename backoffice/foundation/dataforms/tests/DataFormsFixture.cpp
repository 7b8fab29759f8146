/*
 * Prepares each test with Italian number and date rules, the two open databases and a fully opened
 * lookup catalogue, and takes the catalogue down afterwards. The accessors are static and read the
 * shared venue and the one catalogue held here.
 */
#include "DataFormsFixture.h"

#include "Database.h"
#include "SharedDemoVenue.h"
#include "TLookupCatalogue.h"

#include <QLocale>
#include <QWidget>

namespace {
std::unique_ptr<TLookupCatalogue> g_catalogue;
} // namespace

void DemoVenueTest::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // A failure here ends SetUp before the catalogue is built on databases that are not open.
    ASSERT_TRUE(cuvoro() && cuvoro()->isOpen());
    g_catalogue = std::make_unique<TLookupCatalogue>(cuvoro(), rrConfig());
    for (int n = 1; n <= TLookupCatalogue::Count; ++n)
        g_catalogue->open(n);
}

// The catalogue goes before the venue closes its databases at the end of the test.
void DemoVenueTest::TearDown()
{
    g_catalogue.reset();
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
