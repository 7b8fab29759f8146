/*
 * Drives the order screen over the demo venue and checks what the waiter sees, which services are
 * called and what reaches the databases. Each test builds an OrderScreenVenue, takes its env(),
 * adjusts settings or services there and then makes the form from it. The venue is declared first
 * because env and form refer to its modules and must be destroyed before it. Where a window runs
 * modally, its hook is registered before the call that opens it, since that call returns when the
 * window has closed. Messages are recorded as "kind:text" and answered with mrOk.
 */
#include "Database.h"
#include "IniFile.h"
#include "LocalTimeZone.h"
#include "ModalDriver.h"
#include "OrderScreenKeys.h"
#include "OrderScreenVenue.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TComandaTableModel.h"
#include "TDmOpenOrder.h"
#include "TDmTouchTables.h"
#include "TWnTouchComanda.h"
#include "Table.h"
#include "TableOrderForm.h"
#include "TestSupport.h"
#include "TfmModDescrizione.h"
#include "TouchButtons.h"
#include "WindowShots.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Screenshots go to the folder named by ORDER_SCREEN_SHOTS, when it is set.
void shot(QWidget *form, const QString &name)
{
    saveWindowShot(form, "ORDER_SCREEN_SHOTS", name);
}

// A group of 23 articles first in order, and an empty group.
void addPagedGroups(OrderScreenVenue &v)
{
    // Position -1 sorts this group ahead of the demo's own, so it is the one selected when the
    // screen opens. The empty group 98 is put at position 98.
    v.insert(v.touch(), QStringLiteral("A_GRUPPI"),
        {{"ID_CODICE", 99}, {"DD_DESCRIZIONE", "Tante"}, {"CD_ORDINAMENTO", -1},
            {"CD_COLORE", 0xFFFFFF}});
    v.insert(v.touch(), QStringLiteral("A_GRUPPI"),
        {{"ID_CODICE", 98}, {"DD_DESCRIZIONE", "Vuoto"}, {"CD_ORDINAMENTO", 98},
            {"CD_COLORE", 0xFFFFFF}});
    // The codes cycle through 51, 52, 53, 50, so several keys carry the same article and a search
    // by code finds the first of them. The position n gives the order on the page. Colours keep
    // red in the low byte, so 0x00FFFF is yellow.
    for (int n = 1; n <= 23; ++n)
        v.insert(v.touch(), QStringLiteral("A_ELEMENTI"),
            {{"CA_GRUPPO", 99}, {"ID_CODICE", n}, {"ID_CODELEM", QString::number(50 + n % 4)},
                {"CD_ORDINAMENTO", n}, {"CT_CATEGORIA", 1}, {"CD_COLORE", 0x00FFFF}});
}

// An article rung up on the order at 7.00, VAT 10, ordered now.
void addArticle(OrderScreenVenue &v, const QString &code, int &course)
{
    // The price is given here and not looked up, so the totals in the tests follow from the number
    // of calls: two articles make 14.00. The course is passed on by reference, so successive calls
    // with one variable share it.
    v.dm().AggiungiElemento(
        {.code = code, .kind = 1, .price = 7.0, .vat = 10, .orderTime = SystemClock::now()},
        course);
}

} // namespace

// Resizes the key panel to known sizes and rebuilds the pages by hand, because the form is not
// shown and no layout would do it. The three cases are a full panel, one too small for a key, and
// a group without elements.
TEST(TWnTouchComanda, ElementPagesFollowThePanelAndNeverDivideByZero)
{
    OrderScreenVenue v(addPagedGroups);
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    const auto &p = form.params();
    ASSERT_NE(groupButton(form, 99), nullptr);
    EXPECT_TRUE(groupButton(form, 99)->isDown()); // first in order

    // A key takes its own size plus a gap of 2, so this panel holds 4 columns and 3 rows with one
    // pixel to spare. That makes 12 keys a page, and the 23 articles fill a first page of 12 and a
    // second of 11.
    form.PnItemButtons->resize(4 * (p.elemW + 2) + 1, 3 * (p.elemH + 2) + 1);
    form.recomputePages();
    EXPECT_EQ(form.geometry().perPage, 12);
    ASSERT_EQ(form.TcPageOf->count(), 2);
    EXPECT_EQ(form.TcPageOf->tabText(0), QStringLiteral("pag. 1"));
    EXPECT_EQ(form.TcPageOf->tabText(1), QStringLiteral("pag. 2"));
    QList<TMrvColor95Button *> keys = form.elementButtons();
    ASSERT_EQ(keys.size(), 12);
    // Indexes start at 0, so key 11 on 4 columns stands in row 2 (11 / 4) and column 3 (11 % 4),
    // the last place of the page.
    EXPECT_EQ(keys.last()->pos(), ElementButtonPos(11, 4, p.elemW, p.elemH));
    EXPECT_EQ(keys.first()->tipo, 1);
    form.TcPageOf->setCurrentIndex(1);
    EXPECT_EQ(form.elementButtons().size(), 11);

    // A panel that holds no key: no tabs, no keys.
    form.PnItemButtons->resize(p.elemW, p.elemH);
    // The panel is as large as a bare key and has no room for the gap, so no column or row fits.
    // With 0 keys a page the number of pages can't be had by division, and the tabs must simply
    // disappear.
    form.recomputePages();
    EXPECT_EQ(form.geometry().perPage, 0);
    EXPECT_EQ(form.TcPageOf->count(), 0);
    EXPECT_TRUE(form.elementButtons().isEmpty());

    // Room for keys is given back first, so that the missing tabs and keys below are due to the
    // empty group and not to the panel.
    form.PnItemButtons->resize(4 * (p.elemW + 2), 3 * (p.elemH + 2));
    form.recomputePages();
    form.selectGroup(groupButton(form, 98));
    EXPECT_TRUE(groupButton(form, 98)->isDown());
    EXPECT_FALSE(groupButton(form, 99)->isDown());
    EXPECT_EQ(form.TcPageOf->count(), 0);
    EXPECT_TRUE(form.elementButtons().isEmpty());
}

TEST(TWnTouchComanda, DisplayEchoCutsLinesTo26)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    const QString long40(40, QLatin1Char('A'));
    // With 1 as first argument the display starts afresh with these two lines; the 40 letters are
    // cut to 26.
    v.dm().OnRigaDisplay(1, long40, QStringLiteral("riga"));
    EXPECT_EQ(
        form.displayLines(), (QStringList {QString(26, QLatin1Char('A')), QStringLiteral("riga")}));
    // With 0 the text is added below what is there. The empty description takes no line, so the
    // two lines become three and not four.
    v.dm().OnRigaDisplay(0, QString(), QStringLiteral("altra"));
    EXPECT_EQ(form.displayLines().size(), 3);
    // Starting afresh with two empty texts leaves nothing, which is how the display is cleared.
    v.dm().OnRigaDisplay(1, QString(), QString());
    EXPECT_TRUE(form.displayLines().isEmpty());
}

// The only line of an order deleted: the on-screen and the register's display show no line
// any more, not the one deleted.
TEST(TWnTouchComanda, DeletingTheLastLineClearsTheDisplays)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    QStringList registratore;
    // Each call is noted as "description|line", so a cleared register display arrives as a bare
    // "|".
    v.dm().OnDisplayRegistratore = [&](const QString &descrizione, const QString &riga) {
        registratore << descrizione + QLatin1Char('|') + riga;
    };
    int course = 0;
    addArticle(v, QStringLiteral("1"), course);
    ASSERT_EQ(form.model->rowCount(), 1);
    ASSERT_FALSE(form.displayLines().isEmpty());
    ASSERT_FALSE(registratore.isEmpty());
    // Makes sure that the bare "|" expected below comes from the deletion and was not already the
    // last thing sent.
    EXPECT_NE(registratore.last(), QStringLiteral("|"));
    v.messages.clear();
    form.CancellaRiga();
    // If the row is still there, the recorded messages are printed with the failure, as they may
    // tell why the deletion was refused.
    ASSERT_EQ(form.model->rowCount(), 0) << v.messages.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(form.displayLines().isEmpty()) << form.displayLines().join('/').toStdString();
    EXPECT_EQ(registratore.last(), QStringLiteral("|"));
    // The hook writes to registratore, which is destroyed before the form and the venue. Taking it
    // off keeps a late display call during their destruction from reaching a dead list.
    v.dm().OnDisplayRegistratore = nullptr;
}

// Plays a waiter's whole visit to a table through the modal entry point, then follows the order
// into the sale database. What the hook sees on the form is copied into local variables and
// checked after the window has closed.
TEST(TWnTouchComanda, ScriptedTableOrderIsSavedAndTheTableBecomesBusy)
{
    OrderScreenVenue v;
    const int tavolo = v.scalar(v.cuvo(), QStringLiteral("SELECT MIN(ID) FROM T_tavolo")).toInt();
    ASSERT_GT(tavolo, 0);
    TouchComandaEnv env = v.env();
    ASSERT_TRUE(env.settings.gestioneSale);
    // Both start with the opposite of what is expected, so the checks on "C" and false prove that
    // the call wrote them.
    bool printed = true;
    QString stato = QStringLiteral("L");
    QStringList grid;
    QStringList display;
    int lowestGroupKey = 0;
    int groupColumn = 0;

    ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
        // The guard needs a name: as an unnamed temporary it would close the form on this very
        // line. It also covers an ASSERT that leaves the hook early, which would otherwise leave
        // the modal loop running.
        const auto leave = closeWhenLeft(f);
        settleOrderScreen(*f);
        touchDemoOrder(*f);
        // Quantity 3 for the drink with the pad.
        ModalDriver::click(f->padKey(1));
        EXPECT_EQ(f->entryMode(), TWnTouchComanda::EntryMode::Quantita);
        EXPECT_FALSE(f->padKey(1)->isEnabled());
        ModalDriver::click(f->padKey(7)); // "3"
        // Read before Enter, while the display still echoes the quantity being typed.
        display = f->displayLines();
        ModalDriver::click(f->padKey(4)); // Enter
        EXPECT_EQ(f->entryMode(), TWnTouchComanda::EntryMode::None);
        EXPECT_TRUE(f->modificato());
        grid = gridRows(*f->model);
        shot(f, QStringLiteral("order-1024x768.png"));
        f->resize(800, 600);
        EXPECT_TRUE(TestSupport::settle(f));
        shot(f, QStringLiteral("order-800x600.png"));
        // On the small screen every group key still lies inside its column.
        for (QAbstractButton *key :
            f->PnGroupButtons->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            lowestGroupKey = std::max(lowestGroupKey, key->geometry().bottom());
        // The keys' geometry is relative to this panel, so its height is the limit.
        // QRect::bottom() is the last row of pixels inside a key, hence the strict comparison
        // after the window closes. Only direct children are looked at, because those are the ones
        // placed in the panel's coordinates.
        groupColumn = f->PnGroupButtons->height();
        // Leaves the screen by its own key, so the order goes through the normal exit and is
        // saved. The guard then finds the form hidden and does nothing.
        ModalDriver::click(f->HemisphereButton1);
    });
    WnTouchComandaShow(env, printed, stato, tavolo, 1, true, 0);

    EXPECT_GT(lowestGroupKey, 0);
    EXPECT_LT(lowestGroupKey, groupColumn);
    ASSERT_EQ(display.size(), 2);
    EXPECT_EQ(display[1], QStringLiteral("Nuova Qtà: 3"));
    // Two pizzas, one variant, one message and the drink make five rows, with the drink last and
    // its quantity changed to 3.
    ASSERT_EQ(grid.size(), 5) << grid.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(grid.last().endsWith(QStringLiteral("|3"))) << grid.last().toStdString();
    EXPECT_TRUE(v.messages.isEmpty()) << v.messages.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(v.ui.messages.isEmpty()) << v.ui.messages.join(QLatin1Char(';')).toStdString();

    EXPECT_EQ(stato, QStringLiteral("C"));
    EXPECT_FALSE(printed);
    const QString where = QStringLiteral(" WHERE ID = %1").arg(tavolo);
    EXPECT_EQ(
        v.scalar(v.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo") + where).toString(),
        QStringLiteral("C"));
    // The table's operation number is the key to its saved order: the tables queried below are all
    // filtered by PROGRESSIVO. A value of 0 would mean that no order was attached to the table.
    const int op
        = v.scalar(v.cuvo(), QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo") + where)
              .toInt();
    ASSERT_GT(op, 0);
    const QString byOp = QStringLiteral(" WHERE PROGRESSIVO = %1").arg(op);
    // The five grid rows are split up on saving: one head in TempVenditat, the three articles in
    // TempVenditad, and the variant and the message each in a table of their own.
    EXPECT_EQ(
        v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM TempVenditat") + byOp).toInt(), 1);
    EXPECT_EQ(
        v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM TempVenditad") + byOp).toInt(), 3);
    EXPECT_EQ(
        v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM W_Varianti") + byOp).toInt(), 1);
    EXPECT_EQ(
        v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM W_Messaggi") + byOp).toInt(), 1);
    EXPECT_DOUBLE_EQ(v.scalar(v.cuvo(),
                          QStringLiteral("SELECT QTAORDINATA FROM TempVenditad") + byOp
                              + QStringLiteral(" AND ARTICOLO = 70"))
                         .toDouble(),
        3.0);
}

TEST(TWnTouchComanda, WaiterStripIsBuiltOnceAndTheChoiceSurvivesActivation)
{
    OrderScreenVenue v;
    // Written before env() is called, because env() reads the INI files at that moment; a later
    // change would not reach env.settings.
    v.venue.setSale(
        QStringLiteral("Generale"), QStringLiteral("GestioneUtente"), QStringLiteral("4"));
    TouchComandaEnv env = v.env();
    ASSERT_EQ(env.settings.gestioneUtente, 4);
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1024, 768);
    form.show();
    EXPECT_TRUE(TestSupport::settle(&form));
    const int waiters
        = v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM T_operatore")).toInt();
    ASSERT_GE(waiters, 2);
    QList<TOperatoreColor95Button *> keys
        = form.pnOperatori->findChildren<TOperatoreColor95Button *>();
    ASSERT_EQ(keys.size(), waiters);
    // The expected rectangle depends on the strip's real size, so the form has to be shown and
    // settled before this comparison. Key 1 is the second one, as indexes start at 0.
    EXPECT_EQ(keys[1]->geometry(),
        WaiterButtonRect(1, waiters, form.pnOperatori->width(), form.pnOperatori->height()));

    ModalDriver::click(keys[1]);
    EXPECT_EQ(form.cameriere(), keys[1]->codiceOperatore);
    EXPECT_EQ(form.bill().OPERATORE, keys[1]->codiceOperatore); // no operation number yet
    // Choosing a waiter does not count as a change to the order, so it alone gives no reason to
    // save.
    EXPECT_FALSE(form.modificato());
    EXPECT_TRUE(form.BtnCameriere->text().startsWith(
        QStringLiteral("Cam.") + QString::number(keys[1]->codiceOperatore)));

    // Activation runs again whenever the screen comes back to the front. It must neither drop the
    // chosen waiter nor add a second set of keys to the strip.
    form.Attiva(); // back from a dialog
    EXPECT_EQ(form.cameriere(), keys[1]->codiceOperatore);
    EXPECT_EQ(form.pnOperatori->findChildren<TOperatoreColor95Button *>().size(), waiters);

    // Chosen once the order has its number, the waiter is no longer the bill's operator.
    form.bill().PROGRESSIVO = 42;
    ModalDriver::click(keys[0]);
    EXPECT_EQ(form.cameriere(), keys[0]->codiceOperatore);
    // The bill keeps keys[1], chosen while PROGRESSIVO was still 0; the screen's current waiter
    // and the bill's operator differ from here on.
    EXPECT_EQ(form.bill().OPERATORE, keys[1]->codiceOperatore);
    form.hide();
}

// Goes through the ways into and out of a pad entry: refused by the row, applied with Enter,
// dropped with "Canc" and dropped by a move. The form is not shown, so the keys are clicked
// directly.
TEST(TWnTouchComanda, EntryModesAndRowRefusals)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    // An empty order offers neither quantity nor price.
    EXPECT_FALSE(form.padKey(1)->isEnabled());
    EXPECT_FALSE(form.padKey(2)->isEnabled());
    EXPECT_FALSE(form.padKey(16)->isEnabled());

    int course = 0;
    addArticle(v, QStringLiteral("50"), course);
    // A row of kind 3 is a message, with no quantity of its own. Being added last it becomes the
    // current row, the one the pad acts on.
    v.dm().AggiungiElemento(
        {.code = QStringLiteral("1"), .kind = 3, .quantity = 0, .orderTime = SystemClock::now()},
        course);
    // The keys are enabled as soon as the order has rows, whatever the current row is; whether
    // that row accepts a quantity is decided on the touch.
    EXPECT_TRUE(form.padKey(1)->isEnabled());
    EXPECT_TRUE(form.padKey(2)->isEnabled());

    // The message row refuses a quantity: its message, no entry mode.
    form.padKey(1)->click();
    EXPECT_EQ(form.entryMode(), TWnTouchComanda::EntryMode::None);
    ASSERT_EQ(v.messages.size(), 1);
    EXPECT_TRUE(v.messages[0].contains(QStringLiteral("messaggio")));

    // On the article: a typed text that does not read as a number applies 0.
    form.Sposta(0);
    form.padKey(2)->click();
    EXPECT_EQ(form.entryMode(), TWnTouchComanda::EntryMode::Prezzo);
    form.padKey(8)->click(); // ","
    form.padKey(8)->click();
    // The pad takes the second comma without complaint, so the typed text itself may be no number
    // and Enter has to cope with it.
    EXPECT_EQ(form.typed(), QStringLiteral(",,"));
    form.padKey(4)->click();
    EXPECT_EQ(form.entryMode(), TWnTouchComanda::EntryMode::None);
    // The article was rung up at 7.00, so a price of 0 shows that the unreadable text was applied
    // as 0 and not ignored.
    EXPECT_DOUBLE_EQ(
        v.dm().TtMComandaTouch().value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble(), 0.0);

    // "Canc" leaves the entry without a change.
    form.padKey(1)->click();
    form.padKey(7)->click();
    form.padKey(3)->click();
    EXPECT_EQ(form.entryMode(), TWnTouchComanda::EntryMode::None);
    EXPECT_TRUE(form.typed().isEmpty());
    // The 3 typed before "Canc" is discarded and the row keeps 1, the quantity it got when it was
    // added without one.
    EXPECT_DOUBLE_EQ(
        v.dm().TtMComandaTouch().value(QStringLiteral("QTA_ORDINATA")).toDouble(), 1.0);

    // A row move leaves the entry too.
    form.padKey(1)->click();
    form.padKey(7)->click();
    // The typed digits belong to the row on which the entry began. If the entry outlived the move,
    // Enter would put them on another row.
    form.Sposta(3);
    EXPECT_EQ(form.entryMode(), TWnTouchComanda::EntryMode::None);
}

TEST(TWnTouchComanda, SplitterWidthsAreKeptForTheUser)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    {
        TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
        form.setWindowState(Qt::WindowNoState);
        form.resize(1024, 768);
        form.show();
        EXPECT_TRUE(TestSupport::settle(&form));
        // QSplitter may adjust the requested sizes to the room and minimum widths it has, so the
        // sizes it really took are read back and compared.
        form.splitter->setSizes({600, 418});
        const QList<int> chosen = form.splitter->sizes();
        form.Uscita(); // an empty counter sale closes at once
        EXPECT_FALSE(form.isVisible());
        // The first form is hidden but still exists, so the widths must have been stored by the
        // time Uscita returned and can't depend on its destructor. The second form gets the same
        // window size, because other sizes would change the split.
        TWnTouchComanda again(env.dm, env.lookup, env.openOrder, env.settings, env.services);
        again.setWindowState(Qt::WindowNoState);
        again.resize(1024, 768);
        again.show();
        EXPECT_TRUE(TestSupport::settle(&again));
        EXPECT_EQ(again.splitter->sizes(), chosen);
        again.hide();
    }
}

TEST(TWnTouchComanda, MenuOfTheDayKeysCarryTheLinkedArticle)
{
    OrderScreenVenue v(addPagedGroups);
    TouchComandaEnv env = v.env();
    // The menu of the day covers 2 articles from 51 on, that is 51 and 52. The group's other
    // codes, 53 and 50, lie outside and must stay as they are.
    env.settings.gestioneSale = true;
    env.settings.codicePrimoArticolo = 51;
    env.settings.nrArticoli = 2;
    const QDate menuDate(2026, 12, 17);
    QList<QDate> asked;
    env.services.menuDelGiornoInUso = [] { return true; };
    env.services.dataMenuDelGiorno = [menuDate] { return menuDate; };
    // Stands in for the look-up of the linked article and changes its arguments in place. The
    // description is made before 900 is added, so key 951 reads "del giorno 51", which shows that
    // code and text come from the same call.
    env.services.getArticoloLegato
        = [&asked](int &articolo, QString &descrizione, const QDate &date) {
              asked << date;
              descrizione = QStringLiteral("del giorno %1").arg(articolo);
              articolo += 900;
          };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    const auto &p = form.params();
    form.PnItemButtons->resize(4 * (p.elemW + 2), 3 * (p.elemH + 2));
    form.recomputePages();
    QStringList codes;
    for (TMrvColor95Button *b : form.elementButtons())
        codes << b->codice;
    // Elements 1..12 of the group carry 51, 52, 53, 50, ... (n % 4 over 50..53).
    EXPECT_EQ(codes.mid(0, 4), (QStringList {"951", "952", "53", "50"}));
    EXPECT_EQ(elementButton(form, QStringLiteral("951"))->text(), QStringLiteral("del giorno 51"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), menuDate);

    // Without the menu of the day nothing is replaced.
    env.services.menuDelGiornoInUso = [] { return false; };
    // A second form is built because the services were changed after the first one. Here p still
    // refers to the first form's key sizes, so that form must stay alive.
    TWnTouchComanda plain(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    plain.PnItemButtons->resize(4 * (p.elemW + 2), 3 * (p.elemH + 2));
    plain.recomputePages();
    EXPECT_EQ(plain.elementButtons().first()->codice, QStringLiteral("51"));
}

TEST(TWnTouchComanda, KeysOfUnwiredActionsStayHiddenAndWiredOnesCallThrough)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    {
        TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
        // The form is not shown, so isVisible() would be false for any key and prove nothing.
        // isVisibleTo(&form) tells whether the key would appear once the form does.
        for (QWidget *w :
            {static_cast<QWidget *>(form.BtnConto), static_cast<QWidget *>(form.BtnEspRiga),
                static_cast<QWidget *>(form.HemisphereButton10),
                static_cast<QWidget *>(form.HemisphereButton8),
                static_cast<QWidget *>(form.BtnCercaArticolo),
                static_cast<QWidget *>(form.BtnListino)})
            EXPECT_FALSE(w->isVisibleTo(&form)) << w->objectName().toStdString();
    }
    QStringList calls;
    // The service reports through its last argument whether it changed the order. It sets the flag
    // here and esportaTutto leaves its own alone, so the form's modified state at the end comes
    // from this call.
    env.services.esportaRiga = [&calls](int tavolo, int operatore, bool &modified) {
        calls << QStringLiteral("riga %1 %2").arg(tavolo).arg(operatore);
        modified = true;
    };
    env.services.esportaTutto = [&calls](const TFieldsVenditat &bill, int tavolo, bool &) {
        calls << QStringLiteral("tutto %1 %2").arg(tavolo).arg(bill.OPERATORE);
    };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.SetTavolo(7, QStringLiteral("C"));
    form.bill().OPERATORE = 3;
    EXPECT_TRUE(form.BtnEspRiga->isVisibleTo(&form));
    EXPECT_TRUE(form.HemisphereButton10->isVisibleTo(&form));
    form.BtnEspRiga->click();
    form.HemisphereButton10->click();
    // Both calls carry the table 7 and the operator 3 of the form. The row export gets the
    // operator as a number, the full export reads it from the bill it is given.
    EXPECT_EQ(calls, (QStringList {"riga 7 3", "tutto 7 3"}));
    EXPECT_TRUE(form.modificato());
}

// TableMessage fills the labels for a table and a document number. Table 0 stands for no table and
// leaves the table label empty.
TEST(TWnTouchComanda, HandheldNoticeShowsTheTableAndItsDocument)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    const int tavolo = v.scalar(v.cuvo(), QStringLiteral("SELECT MIN(ID) FROM T_tavolo")).toInt();
    const QString nome
        = v.scalar(v.cuvo(),
               QStringLiteral("SELECT ID_ALTERNATIVO FROM T_tavolo WHERE ID = %1").arg(tavolo))
              .toString();
    form.TableMessage(0, 2);
    EXPECT_TRUE(form.LbTavolo->text().isEmpty());
    // The label prefers the table's ID_ALTERNATIVO and falls back on the ID when that is empty.
    // The expected text is built by the same rule, so the test does not depend on how the demo's
    // tables are named.
    form.TableMessage(tavolo, 2);
    EXPECT_EQ(form.LbTavolo->text(),
        QStringLiteral("TAV. nr. ") + (nome.isEmpty() ? QString::number(tavolo) : nome));
    EXPECT_EQ(form.LbConto->text(), QStringLiteral("RICEVUTA"));
    form.TableMessage(tavolo, 5); // an unknown document leaves the label
    EXPECT_EQ(form.LbConto->text(), QStringLiteral("RICEVUTA"));
}

namespace {

// A table whose open order holds two pizzas, saved as the rooms screen leaves it.
int saveTableOrder(OrderScreenVenue &v)
{
    const int tavolo = v.scalar(v.cuvo(), QStringLiteral("SELECT MIN(ID) FROM T_tavolo")).toInt();
    int course = 0;
    for (const char *code : {"50", "51"})
        addArticle(v, QString::fromLatin1(code), course);
    TFieldsVenditat bill;
    QString stato;
    // Saves to the lowest table through the open-order module, with a new bill that has no
    // operation number yet.
    v.openOrder().SalvaComanda(bill, tavolo, stato, false, false);
    // The order in memory is emptied after the save, so a form opened later on this table can get
    // the rows only by loading them from the database.
    v.dm().SvuotaComanda();
    return tavolo;
}

} // namespace

TEST(TWnTouchComanda, DeleteAllEmptiesTheTableOrderAndCloses)
{
    OrderScreenVenue v;
    const int tavolo = saveTableOrder(v);
    // Taken before the deletion, because the form's bill goes back to 0 with it and the number is
    // still needed to look for leftover rows.
    const int op
        = v.scalar(v.cuvo(),
               QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = %1").arg(tavolo))
              .toInt();
    ASSERT_GT(op, 0);
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    openTableOrder(form, tavolo);
    ASSERT_EQ(form.model->rowCount(), 2);
    // Two pizzas at 7.00 each, read back from the saved order.
    EXPECT_DOUBLE_EQ(double(form.Totale()), 14.0);
    // Shown so that the later check on isVisible() means something: a form that was not shown
    // would pass it without having closed.
    form.show();
    form.CancellaTutto();
    ASSERT_FALSE(v.messages.isEmpty());
    // The 3 in front is the message kind as the venue records it. The recorded question is
    // answered with mrOk, which confirms the deletion.
    EXPECT_EQ(
        v.messages[0], QStringLiteral("3:\n\rConfermi la cancellazione dell'intera comanda?"));
    EXPECT_EQ(form.model->rowCount(), 0);
    EXPECT_EQ(form.bill().PROGRESSIVO, 0);
    EXPECT_FALSE(form.isVisible()); // a table order closes
    EXPECT_EQ(
        v.scalar(v.cuvo(),
             QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = %1").arg(op))
            .toInt(),
        0);
}

TEST(TWnTouchComanda, ClosedBillEmptiesTheOrderAndLeavesTheTable)
{
    OrderScreenVenue v;
    const int tavolo = saveTableOrder(v);
    TouchComandaEnv env = v.env();
    QList<int> kinds;
    long double totaleVisto = 0;
    // Takes the place of the bill dialog. Setting comandaChiusa together with mrOk tells the
    // screen that the order has been paid and closed. The total is copied at once, since r.bill
    // points to a bill that is emptied after the dialog.
    env.services.wnContoShow = [&](ContoRequest &r) {
        kinds << r.tipiDocumento;
        totaleVisto = r.bill->IMPORTO;
        r.comandaChiusa = true;
        return mrOk;
    };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    openTableOrder(form, tavolo);
    form.show();
    // The key is visible because wnContoShow is wired; without that service it stays hidden.
    ASSERT_TRUE(form.BtnConto->isVisible());
    form.BtnConto->click();
    EXPECT_EQ(kinds, QList<int> {15}); // no document yet
    EXPECT_DOUBLE_EQ(double(totaleVisto), 14.0);
    EXPECT_EQ(form.model->rowCount(), 0);
    // The waiter is reset along with the rows, so the next order does not start under the previous
    // one.
    EXPECT_EQ(form.cameriere(), 0);
    EXPECT_FALSE(form.isVisible());
}

// A bill refused because a handheld line was parked for the table meanwhile: the order
// stays on screen with what the cashier added and the handheld's line, all of it written
// to the table's order, and the line is no longer parked.
TEST(TWnTouchComanda, ARefusedBillTakesTheParkedHandheldLinesIntoTheOrder)
{
    OrderScreenVenue v;
    const int tavolo = saveTableOrder(v);
    TouchComandaEnv env = v.env();
    env.services.wnContoShow = [&](ContoRequest &r) {
        // Inserted while the bill is being asked for, after the form has loaded the order. The
        // line can thus reach the order only through the handling of the refused bill and not
        // through the first load.
        v.cuvo().exec(QStringLiteral("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, "
                                     "ID_ARTICOLO, QUANTITA, NR_FATT_MOLT) "
                                     "VALUES (3, :T, 1, 50, 2, 1)"),
            {{QStringLiteral("T"), tavolo}});
        // The flag, and not the cancel result alone, tells the screen that handheld lines are
        // waiting for this table.
        r.righePalmari = true;
        return mrCancel;
    };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    openTableOrder(form, tavolo);
    form.show();
    int course = 10;
    addArticle(v, QStringLiteral("52"), course);
    form.model->reload();
    // The two saved pizzas and article 52, which so far exists only on the screen.
    ASSERT_EQ(form.model->rowCount(), 3);
    form.BtnConto->click();

    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.model->rowCount(), 4);
    // The parked line must be removed once it has been taken over, or it could be added to the
    // order a second time.
    EXPECT_EQ(v.scalar(v.cuvo(), QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
    const int op = form.bill().PROGRESSIVO;
    ASSERT_GT(op, 0);
    // Counts the two saved pizzas, the cashier's 52 and the handheld's 50. The unsaved 52 is
    // included, so the refusal has written the whole order and not just the parked line.
    EXPECT_EQ(v.scalar(v.cuvo(),
                   QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = %1 "
                                  "AND FRAZIONAMENTO = 0")
                       .arg(op))
                  .toInt(),
        4);
    // Row 4 comes after the cashier's own rows, and its quantity of 2 identifies it as the
    // handheld's line, since the others were rung up singly.
    EXPECT_EQ(v.scalar(v.cuvo(),
                   QStringLiteral("SELECT QTAORDINATA FROM TempVenditad WHERE PROGRESSIVO = %1 "
                                  "AND FRAZIONAMENTO = 0 AND RIGA = 4")
                       .arg(op))
                  .toDouble(),
        2.0);
}

TEST(TWnTouchComanda, OrderTimesTurnRedPastTheLimit)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    env.settings.viewTempi = true;
    // Twenty minutes, written with dots. A last order 30 minutes old is past the limit and shown
    // in red; one 5 minutes old is within it and shown in black.
    env.settings.tempoLimiteUltimaOrdinazione = QStringLiteral("00.20.00");
    const QDateTime now(QDate(2030, 5, 14), QTime(21, 0, 5));
    // Makes SystemClock report this moment while the object lives, so it must stay in scope for
    // each MostraTempi() whose result is checked.
    const ScopedSystemClock clock(now);
    QDateTime last = now.addSecs(-30 * 60);
    // Captures last by reference: changing the variable further down changes the answer at the
    // next MostraTempi() without wiring the service again. The first order stays two hours back.
    env.services.getTempiComanda = [&](int, QDateTime &first, QDateTime &l) {
        first = now.addSecs(-2 * 3600);
        l = last;
        return true;
    };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.MostraTempi();
    EXPECT_TRUE(form.TmTempo->isActive());
    EXPECT_TRUE(form.LbTime1->text().startsWith(QStringLiteral("1° Ord.: 02:0")));
    EXPECT_TRUE(form.LbTime2->text().startsWith(QStringLiteral("Ultima Ord.: 00:3")));
    EXPECT_TRUE(form.LbTime2->styleSheet().contains(QStringLiteral("red")));

    last = now.addSecs(-5 * 60);
    form.MostraTempi();
    EXPECT_TRUE(form.LbTime2->styleSheet().contains(QStringLiteral("black")));

    // Without times both labels are empty and the clock stays still.
    env.services.getTempiComanda = [](int, QDateTime &, QDateTime &) { return false; };
    TWnTouchComanda none(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    none.MostraTempi();
    EXPECT_FALSE(none.TmTempo->isActive());
    EXPECT_TRUE(none.LbTime1->text().isEmpty());
}

// The night summer time ends the clock shows 02:00-03:00 twice: the times are those
// really gone by, whichever pass of the hour the orders and the screen fall in.
TEST(TWnTouchComanda, OrderTimesAreRealAcrossTheEndOfSummerTime)
{
    // Sets the time zone for the length of the test, whatever the machine uses. It has to come
    // before toLocalTime() is called, or the cases would not cross this change of hour.
    const LocalTimeZone rome("Europe/Rome");
    // 2027-10-31: 03:00 CEST goes back to 02:00 CET at 01:00 UTC.
    const QDateTime change = QDateTime(QDate(2027, 10, 31), QTime(1, 0), Qt::UTC);
    // All three offsets are in seconds. The first case is 30 minutes after the change, 02:30 on
    // the second pass, with a first order two hours earlier, at 01:30. Subtracting the clock
    // readings would give one hour; the label must say 02:00:00.
    struct Case {
        qint64 nowFromChange, firstAgo, lastAgo;
        const char *first, *last;
    };
    const Case cases[] = {
        // 02:30 of the second pass; first order at 01:30 CEST, last at 02:00 CEST.
        {30 * 60, 2 * 3600, 30 * 60, "1° Ord.: 02:00:00", "Ultima Ord.: 00:30:00"},
        // 02:30 of the first pass.
        {-30 * 60, 2 * 3600, 10 * 60, "1° Ord.: 02:00:00", "Ultima Ord.: 00:10:00"},
        // 03:10 CET; first order at 01:10 CEST, last at 02:50 CET.
        {70 * 60, 3 * 3600, 20 * 60, "1° Ord.: 03:00:00", "Ultima Ord.: 00:20:00"},
        // 02:30 of the second pass; first order at 02:30 of the first, the last now.
        {30 * 60, 3600, 0, "1° Ord.: 01:00:00", "Ultima Ord.: 00:00:00"},
    };
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    env.settings.viewTempi = true;
    for (const Case &c : cases) {
        // The offset is added in UTC, where the night has no repeated hour, and converted
        // afterwards. Built from a local date and time, 02:30 would not say which of the two
        // passes is meant.
        const QDateTime now = change.addSecs(c.nowFromChange).toLocalTime();
        const ScopedSystemClock clock(now);
        env.services.getTempiComanda = [&](int, QDateTime &first, QDateTime &last) {
            // addSecs() counts elapsed seconds also on a local time, so the orders lie exactly the
            // given interval before now, even on the other side of the change.
            first = now.addSecs(-c.firstAgo);
            last = now.addSecs(-c.lastAgo);
            return true;
        };
        TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
        form.MostraTempi();
        // The failing case is named by its local time, as the labels alone would not tell which
        // one it was.
        EXPECT_EQ(form.LbTime1->text(), QString::fromUtf8(c.first)) << now.toString().toStdString();
        EXPECT_EQ(form.LbTime2->text(), QString::fromUtf8(c.last)) << now.toString().toStdString();
    }
}

TEST(TWnTouchComanda, DescriptionDialogChangesTheRow)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    int course = 0;
    addArticle(v, QStringLiteral("50"), course);
    const QString before
        = v.dm().TtMComandaTouch().value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString();
    QString shown;
    // The hook works inside the dialog that ModificaDescrizione() opens further down, and ends it
    // through its own OK key.
    ModalDriver::whenShown<TfmModDescrizione>([&](TfmModDescrizione *d) {
        shown = d->MeAttuale()->toPlainText();
        // 130 letters are more than the dialog accepts, so what Nuova() returns must have been cut
        // to MaxLength. The text is then replaced by the one that is really confirmed.
        d->MeNuova()->setPlainText(QString(130, QLatin1Char('x')));
        EXPECT_EQ(d->Nuova().size(), TfmModDescrizione::MaxLength);
        d->MeNuova()->setPlainText(QStringLiteral("Margherita senza basilico"));
        ModalDriver::click(d->BtnOk());
    });
    form.ModificaDescrizione();
    EXPECT_EQ(shown, before);
    EXPECT_EQ(v.dm().TtMComandaTouch().value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString(),
        QStringLiteral("Margherita senza basilico"));

    // "Annulla" keeps the description.
    ModalDriver::whenShown<TfmModDescrizione>([](TfmModDescrizione *d) {
        // The text is changed before "Annulla", so the unchanged row proves that the edit was
        // thrown away and not that there was none.
        d->MeNuova()->setPlainText(QStringLiteral("altro"));
        ModalDriver::click(d->BtnAnnulla());
    });
    form.ModificaDescrizione();
    EXPECT_EQ(v.dm().TtMComandaTouch().value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString(),
        QStringLiteral("Margherita senza basilico"));
}

TEST(TWnTouchComanda, StockPopupAndStockQueryMode)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    env.settings.visualizzaBtnGiacenza = true;
    // Answers for article 50 and returns false, meaning no data, for others. The 40 pieces loaded
    // and the 12.5 sold since then are what the popup must combine.
    env.services.getDatiUltimoCarico
        = [](const QString &articolo, QString &descrizione, QDateTime &data, double &quantita) {
              if (articolo != QLatin1String("50"))
                  return false;
              descrizione = QStringLiteral("Pizza margherita");
              data = QDateTime(QDate(2026, 12, 1), QTime(8, 30));
              quantita = 40;
              return true;
          };
    env.services.getQtaVendutaDal = [](int, const QDateTime &) { return 12.5; };
    env.services.getGiacenzaArticolo = [](int articolo, QString &descrizione, int &giacenza) {
        if (articolo != 50)
            return false;
        descrizione = QStringLiteral("Pizza margherita");
        giacenza = 30;
        return true;
    };
    env.services.getQtaSuTavoli = [](int) { return 4; };

    // With the warehouse's stock: the popup of the current row.
    env.settings.gestioneGiacenza = true;
    {
        TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
        form.btnGiacenza->click();
        // With no row in the order there is no article to report on, so the key asks for one and
        // shows no figures.
        EXPECT_EQ(v.messages.value(0), QStringLiteral("1:Selezionare un articolo"));
        int course = 0;
        addArticle(v, QStringLiteral("50"), course);
        v.messages.clear();
        form.btnGiacenza->click();
        ASSERT_EQ(v.messages.size(), 1);
        EXPECT_TRUE(v.messages[0].startsWith(
            QStringLiteral("2:Articolo: Pizza margherita\n\r Data aggiornamento: ")));
        // The balance is 40 - 12.5 = 27.5. Both fractions are written with a decimal comma, and
        // the whole 40 without decimals.
        EXPECT_TRUE(v.messages[0].contains(
            QStringLiteral("\r\n Giacenza n.: 40 \n\rVenduto ad oggi: 12,5\n\rSaldo: 27,5")))
            << v.messages[0].toStdString();
        // The order belongs to the venue and not to the form, so the row would still be there for
        // the next form and break the check that the stock query adds nothing.
        v.dm().SvuotaComanda();
    }

    // Without it the key switches the stock query of the article keys.
    env.settings.gestioneGiacenza = false;
    v.messages.clear();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.btnGiacenza->click();
    EXPECT_TRUE(form.stockQuery());
    form.selectGroup(groupButton(form, 5));
    form.PnItemButtons->resize(600, 400);
    form.recomputePages();
    // A touch while the page is being rebuilt is lost, the next one counts.
    elementButton(form, QStringLiteral("50"))->click();
    EXPECT_TRUE(v.messages.isEmpty());
    // The page is disabled while it is rebuilt, and click() on a disabled button does nothing.
    // Waiting runs the event loop, which lets the page wake. The key is then looked up again by
    // its code and not kept from before.
    EXPECT_TRUE(TestSupport::waitFor([&] { return form.PnItemButtons->isEnabled(); }));
    elementButton(form, QStringLiteral("50"))->click();
    ASSERT_EQ(v.messages.size(), 1);
    // The stock of 30 less the 4 still on the tables leaves 26.
    EXPECT_EQ(v.messages[0],
        QStringLiteral("2:Articolo: Pizza margherita\n\r Giacenza n.: 30 \n\r"
                       "Venduto non scaricato: 4\n\rQuantita residua: 26"));
    EXPECT_TRUE(v.dm().TtMComandaTouch().isEmpty()); // nothing was added
    // The query switches itself off after one answer, so the next touch on an article orders it
    // again.
    EXPECT_FALSE(form.stockQuery()); // one query per touch
}

TEST(TWnTouchComanda, PriceListChoiceIsShownStoredAndHandedOn)
{
    OrderScreenVenue v;
    // A price list is chosen here by the ID of a Tab_cli row, and its name on the key is that
    // row's description. Taking the highest ID keeps the demo's numbers out of the test.
    const int cliente = v.scalar(v.cuvo(), QStringLiteral("SELECT MAX(ID) FROM Tab_cli")).toInt();
    ASSERT_GT(cliente, 0);
    TouchComandaEnv env = v.env();
    QList<int> handedOn;
    // Starts at -1 so that a preset of 0, the current price list, can be told from a search that
    // was not called.
    int presetSeen = -1;
    env.services.listino = [] { return 0; };
    env.services.setListino = [&handedOn](int l) { handedOn << l; };
    env.services.cercaListino = [&](int preset, bool, int &chosen) {
        presetSeen = preset;
        chosen = cliente;
        return true;
    };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    // Price list 0 means none chosen, which the key shows as dots in place of a name.
    EXPECT_EQ(form.BtnListino->text(), QStringLiteral("Listino\n   ...   "));
    form.BtnListino->click();
    EXPECT_EQ(presetSeen, 0);
    EXPECT_EQ(form.listino(), cliente);
    EXPECT_EQ(form.BtnListino->text(),
        QStringLiteral("Listino\n") + v.dm().GetDescrizioneCliente(cliente));
    EXPECT_EQ(handedOn, QList<int> {cliente});
    // Read from the file afresh: the value must have been written by the scriviListino service
    // that env() wires, not just remembered by the form.
    EXPECT_EQ(IniFile(v.venue.file(QStringLiteral("Cuvodesk.ini")))
                  .readInteger(QStringLiteral("Vendita"), QStringLiteral("Listino"), 0),
        cliente);
    // The same choice again changes nothing.
    form.BtnListino->click();
    // The second click runs the search again and gets the same price list, so nothing more is
    // handed on.
    EXPECT_EQ(handedOn.size(), 1);
}

TEST(TWnTouchComanda, RecallOnlyIntoAnEmptyOrder)
{
    OrderScreenVenue v;
    TouchComandaEnv env = v.env();
    env.settings.salvaSondeo = true; // closed sales are kept in the test-bill database
    QList<QPair<int, bool>> recalled;
    env.services.cercaVendita = [](int &operazione) {
        operazione = 77;
        return true;
    };
    // Takes the place of the real recall: it notes the number and the flag and puts the number
    // into the bill, which is how the form learns which operation it now holds.
    env.services.richiamaOperazione
        = [&recalled](TFieldsVenditat &bill, int op, int &, bool prova) {
              recalled << qMakePair(op, prova);
              bill.PROGRESSIVO = op;
          };
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    // The key shows here because the recall services are wired; without them it is hidden.
    ASSERT_TRUE(form.HemisphereButton8->isVisibleTo(&form));
    int course = 0;
    addArticle(v, QStringLiteral("50"), course);
    form.HemisphereButton8->click();
    EXPECT_TRUE(recalled.isEmpty());
    // This refusal goes through the order module's own messages, recorded in v.ui, and not through
    // the screen's message service, which fills v.messages.
    EXPECT_EQ(v.ui.messages.value(0),
        QStringLiteral("0:ATTENZIONE!!! Occorre chiudere la comanda attiva"));
    EXPECT_FALSE(form.richiamata());

    // With the order emptied the same key goes through, so the row was the reason for the refusal.
    v.dm().SvuotaComanda();
    form.HemisphereButton8->click();
    ASSERT_EQ(recalled.size(), 1);
    EXPECT_EQ(recalled[0].first, 77);
    // The flag is true because salvaSondeo is on, which sends the recall to the test-bill
    // database.
    EXPECT_TRUE(recalled[0].second);
    EXPECT_TRUE(form.richiamata());
    EXPECT_EQ(form.bill().PROGRESSIVO, 77);
}
