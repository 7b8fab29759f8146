/*
 * Runs the rooms screen on a demo venue with real data modules, while lambdas answer in place of
 * the dialogs. Both tests build the same chain: the venue's ini, a temporary bus folder, the
 * databases, the table and room modules, then RoomsScreenModules, which gives access to the
 * screen. The handlers are set first, then FormCreate runs, then the window is shown. The first
 * test follows a change of table 4 from the database through OnTableChange to the buttons, at two
 * window sizes. The second checks that the login does not open inside a running wait.
 */
#include "EventWait.h"
#include "LocalBus.h"
#include "RoomsScreenModules.h"
#include "SaleTestVenue.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TWnSaleTouch.h"
#include "TableChange.h"
#include "TempAliases.h"
#include "TouchButtons.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "TouchOrderDialogs.h"
#include "TouchRoomsUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The screen on the demo venue through the real modules. With POS_SHOTS_DIR set, each
// size is also saved there as a picture.
TEST(RoomsScreenDemo, ShowsTheVenueAndRepaintsAChangedTable)
{
    SaleTestVenue venue;
    QTemporaryDir bus;
    // The bus folder is a static setting that outlives this function, so it is set before the
    // modules are built and cleared at the end, before the temporary directory is removed.
    LocalBus::setFolder(bus.path());
    TDmDatabase db {TestSupport::session()};
    const TouchOrderDatabases dbs {db.DbTouch(), db.DbCuvo(), db.DbCuvoTemp(), db.DbCuvoProva()};
    TouchIniOrderSettings orderSettings(venue.ini());
    TouchOrderDialogs orderUi(nullptr);
    NoRoomsUi roomsUi;
    TDmTouchLookup lookup(dbs.cuvo, orderSettings);
    TDmTouchTables tables(dbs, lookup, orderSettings, orderUi);
    TDmModificaTavolo numeri(dbs.cuvo);
    TDmSaleTouch rooms(*dbs.cuvo, numeri, TouchIni::GetCassa(venue.ini()), roomsUi);

    for (const QSize size : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        RoomsScreenSettings settings = RoomsScreenSettings::FromIni(venue.ini());
        // True only in the 800 x 600 pass. The settings go in through the constructor, so each
        // size gets its own RoomsScreenModules.
        settings.risoluzione800x600 = size.width() == 800;
        settings.pulisciSale = true;
        RoomsScreenModules modules(tables, rooms, settings);
        TWnSaleTouch &w = modules.screen();
        QStringList messaggi;
        // The handlers answer at once in the operator's place. They are set before FormCreate, so
        // a question raised while the screen is being built already finds them.
        w.OnMessaggio = [&messaggi](TouchMessageKind kind, const QString &text) {
            messaggi << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
            return mrOk;
        };
        w.OnSceltaDataMenu = [](QDate &) { return mrCancel; };
        w.OnLogin = [](QString &) { return mrOk; };
        w.OnApriComanda = [](int, int, int) {};
        ASSERT_TRUE(w.FormCreate());
        w.resize(size);
        w.show();

        // Fatal on a mismatch, because at(0) and at(1) below would be out of range on a shorter
        // list.
        ASSERT_EQ(w.BottoniSala().size(), 2);
        EXPECT_EQ(w.BottoniSala().at(0)->lines(), QStringList({"Sala interna", "  0%"}));
        EXPECT_EQ(w.BottoniSala().at(1)->lines(), QStringList({"Veranda", "  0%"}));
        QStringList captions;
        for (TTavoloColor95Button *b : w.BottoniTavolo())
            captions << b->text().trimmed();
        EXPECT_EQ(captions, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

        // Another station opened table 4 with 3 covers and told the screens.
        EXPECT_TRUE(modules.rooms().UpdateTavolo(
            {{"FL_STATO", "C"}, {"NR_COPERTI", 3}, {"NR_OP_PROGRESSIVO", 1}}, 4));
        w.OnTableChange(4, TableChange::PackTableState(1, 3, 0));
        EXPECT_EQ(w.BottoneTavolo(4)->flStato, "C");
        // The 3 is the NR_COPERTI written above.
        EXPECT_EQ(w.BottoneTavolo(4)->lbCoperti->text(), "3/4");
        // One busy table among the ten listed above makes 10%, up from 0%; the leading blanks
        // belong to the label.
        EXPECT_EQ(w.BottoniSala().at(0)->lines().at(1), "  10%");

        const QByteArray shots = qgetenv("POS_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            // Taken after the change, so the picture shows table 4 in state C; the first pass
            // writes rooms-1024x768.png.
            w.grab().save(QStringLiteral("%1/rooms-%2x%3.png")
                              .arg(QString::fromLocal8Bit(shots))
                              .arg(size.width())
                              .arg(size.height()));
        }
        // Both passes share one venue, so table 4 goes back to its free values; otherwise the 800
        // x 600 pass would start with 10% and fail its check for 0%.
        EXPECT_TRUE(modules.rooms().UpdateTavolo(TDmSaleTouch::ValoriTavoloLibero(), 4));
        w.hide();
    }
    LocalBus::setFolder({});
}

// The login the screen asks for at its first paint, when that paint is served by a wait
// (the fiscal printer's answer to the receipts still to print at start): opened inside
// the wait its keys would be held to the wait's end, which cannot come before the login
// closes. It opens once the wait is over.
TEST(RoomsScreenDemo, TheFirstLoginOpensOnceAWaitInProgressIsOver)
{
    SaleTestVenue venue;
    QTemporaryDir bus;
    LocalBus::setFolder(bus.path());
    TDmDatabase db {TestSupport::session()};
    const TouchOrderDatabases dbs {db.DbTouch(), db.DbCuvo(), db.DbCuvoTemp(), db.DbCuvoProva()};
    TouchIniOrderSettings orderSettings(venue.ini());
    TouchOrderDialogs orderUi(nullptr);
    NoRoomsUi roomsUi;
    TDmTouchLookup lookup(dbs.cuvo, orderSettings);
    TDmTouchTables tables(dbs, lookup, orderSettings, orderUi);
    TDmModificaTavolo numeri(dbs.cuvo);
    TDmSaleTouch rooms(*dbs.cuvo, numeri, TouchIni::GetCassa(venue.ini()), roomsUi);
    RoomsScreenSettings settings = RoomsScreenSettings::FromIni(venue.ini());
    settings.gestioneUtente = 1;
    RoomsScreenModules modules(tables, rooms, settings);
    TWnSaleTouch &w = modules.screen();
    w.OnMessaggio = [](TouchMessageKind, const QString &) { return mrOk; };
    w.OnSceltaDataMenu = [](QDate &) { return mrCancel; };
    int logins = 0;
    bool nellAttesa = false;
    bool apertoNellAttesa = false;
    w.OnLogin = [&](QString &) {
        ++logins;
        // Once true it stays true, so a login opened during the wait is still known when the check
        // runs after it.
        apertoNellAttesa = apertoNellAttesa || nellAttesa;
        return mrOk;
    };
    w.OnApriComanda = [](int, int, int) {};
    ASSERT_TRUE(w.FormCreate());
    w.resize(800, 600);
    w.show();
    nellAttesa = true;
    // The condition never holds, so the wait runs to its limit of 500 and leaves time for the
    // first paint to fall inside it.
    EventWait::until([] { return false; }, 500);
    nellAttesa = false;
    EXPECT_FALSE(apertoNellAttesa);
    // Keeps serving events for up to 5 seconds until the login has been asked once; on failure the
    // count is printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins == 1; }, 5000)) << logins;
    w.hide();
    LocalBus::setFolder({});
}
