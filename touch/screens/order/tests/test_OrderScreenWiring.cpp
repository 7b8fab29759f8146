/*
 * Checks the services that the order screen is wired to. Without a rooms screen they must still be
 * callable and give neutral answers, and the searches must open their real dialogs.
 */
#include "Catalogue.h"
#include "Database.h"
#include "ModalDriver.h"
#include "OrderScreenServices.h"
#include "OrderScreenWiring.h"
#include "SaleTestVenue.h"
#include "TWnSearch.h"
#include "TempAliases.h"

#include <gtest/gtest.h>

TEST(OrderScreenWiring, WithoutRoomsScreenTheMenuIsOffAndThePriceListZero)
{
    OrderScreenServices s;
    OrderScreenWiring::RoomsScreen(s, nullptr);
    ASSERT_TRUE(s.menuDelGiornoInUso && s.dataMenuDelGiorno && s.listino && s.setListino);
    EXPECT_FALSE(s.menuDelGiornoInUso());
    EXPECT_FALSE(s.dataMenuDelGiorno().isValid());
    // The value is swallowed: after setting 5 the price list still reads 0.
    s.setListino(5);
    EXPECT_EQ(s.listino(), 0);
}

TEST(OrderScreenWiring, WaiterAndPriceListSearchesOpenAndCancelChoosesNothing)
{
    SaleTestVenue venue;
    Database cuvo {TestSupport::session()};
    cuvo.open(QLatin1String(Alias::Mat));
    OrderScreenServices s;
    OrderScreenWiring::Searches(s, cuvo, nullptr);
    ASSERT_TRUE(s.cercaArticolo && s.cercaCameriere && s.cercaListino);
    struct Case {
        std::function<bool(int, bool, int &)> search;
        const char *title;
    };
    for (const Case &c :
        {Case {s.cercaListino, "Scelta Listino"}, Case {s.cercaCameriere, "Ricerca Cameriere"}}) {
        QString title;
        // Registered before the search, which does not return until its dialog is closed.
        ModalDriver::whenShown<TWnSearch>([&title](TWnSearch *d) {
            title = d->titleText();
            d->done(2);
        });
        // An unlikely value, so that finding it afterwards proves the cancelled search left the
        // output alone.
        int chosen = -7;
        EXPECT_FALSE(c.search(0, false, chosen)) << c.title;
        EXPECT_EQ(chosen, -7);
        EXPECT_EQ(title, QString::fromLatin1(c.title));
    }
}
