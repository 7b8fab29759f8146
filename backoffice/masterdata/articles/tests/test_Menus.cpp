/*
 * Tests the fixed menus, with a header in TB_0 and lines in TB_1, and the daily menus, where a
 * date owns a run of numbered slots to be filled with dishes. The helpers create a header or a
 * date first, and the lines or slots then belong to that current record. The checks cover
 * defaults, totals, refusals and what a delete or a cancel does to the dependent rows. A final
 * test covers the choice of a free course code.
 */
#include "ArticleErrors.h"
#include "ArticlesFixture.h"
#include "Database.h"
#include "DbError.h"
#include "SystemClock.h"
#include "TDmGestMenu.h"
#include "TDmMenuGiorno.h"
#include "TDmUtilsBDE.h"
#include "Table.h"

#include <QDate>
#include <initializer_list>

namespace {

// Fixture for the fixed menus. newHeader has to come before newLine, because a line takes its
// IDMENU from the current header.
class GestMenuTest : public ArticlesTest {
protected:
    int lines(const QString &menu)
    {
        // Counts in the database and not in the dataset, so it sees what is really stored under
        // the menu.
        return scalar("SELECT COUNT(*) FROM MenuD WHERE IDMENU = :ID", {{"ID", menu}}).toInt();
    }
    void newHeader(TDmGestMenu &dm, const QString &code)
    {
        postNew(dm.TB_0(), {{"ID", code}, {"DESCRIZIONE", QStringLiteral("Pranzo di lavoro")}});
    }
    void newLine(TDmGestMenu &dm, int article, double qty, const QVariant &price = {})
    {
        // A price that is left out is never assigned, so the module's own default stays visible. A
        // given price is set after the article and is therefore the last value written to the
        // field.
        Table &d = dm.TB_1();
        d.append();
        d.setValue("APF", article);
        d.setValue("QN", qty);
        if (price.isValid())
            d.setValue("PREZZO", price);
        d.post();
    }
};

TEST_F(GestMenuTest, AHeaderNeedsACodeAndTakesTodaysDate)
{
    TDmGestMenu dm(cuvoro(), true, &prompter);
    Table &t = dm.TB_0();
    t.append();
    // The date is there right after the append, before any post.
    EXPECT_EQ(t.value("DATACREAZIONE").toDate(), SystemClock::today());
    EXPECT_THROW(t.post(), ECodice);
    // The refused header stays in insert, so it can be completed or, as here, cancelled.
    EXPECT_EQ(t.state(), DatasetState::Insert);
    EXPECT_EQ(prompter.beeps, 1);
    t.cancel();
}

TEST_F(GestMenuTest, LinesTotalsDefaultPricesAndTheTouchSideReadsTheMenu)
{
    TDmGestMenu dm(cuvoro(), true, &prompter);
    newHeader(dm, "BL01");
    newLine(dm, 21, 2, 3.5);
    Table &d = dm.TB_1();
    // Quantity times price: 2 x 3.5 = 7.
    EXPECT_DOUBLE_EQ(d.value("TOTALE").toDouble(), 7.0);
    EXPECT_EQ(d.value("IDMENU").toString(), "BL01");
    EXPECT_EQ(d.value("UM"), scalar("SELECT UM FROM Tab_arti WHERE ID = 21"));
    // A new line takes the article's standard price.
    newLine(dm, 31, 1);
    const double standard = scalar("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = 31").toDouble();
    EXPECT_DOUBLE_EQ(d.value("PREZZO").toDouble(), standard);
    // The total spans both lines: 7.0 from the first, plus one unit of article 31 at its standard
    // price.
    EXPECT_DOUBLE_EQ(dm.Totale(), 7.0 + standard);
    // What the touch program reads when the menu is ordered.
    EXPECT_DOUBLE_EQ(scalar("SELECT PREZZO FROM MenuD WHERE IDMENU = :MENU AND APF = :ART",
                         {{"MENU", "BL01"}, {"ART", 21}})
                         .toDouble(),
        3.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT QN FROM MenuD WHERE IDMENU = :MENU AND APF = :ART",
                         {{"MENU", "BL01"}, {"ART", 21}})
                         .toDouble(),
        2.0);
    // A line without an article is refused.
    d.append();
    // Nothing was set after the append, so the article code is what the line lacks.
    EXPECT_THROW(d.post(), ECodice);
    d.cancel();
    // An unknown article shows "....".
    EXPECT_EQ(dm.DescrizioneArticolo(987654), "....");
    EXPECT_EQ(dm.DescrizioneUM(987654), "....");
    EXPECT_EQ(dm.DescrizioneArticolo(0), "");
}

TEST_F(GestMenuTest, WithoutTheStandardPriceANewLineTakesTheCounterCustomersPrice)
{
    // Makes 9 the counter customer, with a price for article 50 and none for article 70.
    cuvoro()->exec("UPDATE Cliente SET CLIENTEVENDITABANCO = 9 WHERE ID = 1");
    cuvoro()->exec("DELETE FROM ArtCli WHERE IDART IN (50, 70) AND IDCLI = 9");
    cuvoro()->exec("INSERT INTO ArtCli (IDART, IDCLI, PREZZO) VALUES (50, 9, 4.25)");
    // The flag is false here and true in the other menu tests: it decides whether a new line takes
    // the standard price or the counter customer's.
    TDmGestMenu dm(cuvoro(), false, &prompter);
    newHeader(dm, "BL02");
    newLine(dm, 50, 1);
    EXPECT_DOUBLE_EQ(dm.TB_1().value("PREZZO").toDouble(), 4.25);
    newLine(dm, 70, 1);
    // Without a price row the price stays null, not zero, and the line total is null with it.
    EXPECT_TRUE(dm.TB_1().value("PREZZO").isNull());
    EXPECT_TRUE(dm.TB_1().value("TOTALE").isNull());
}

TEST_F(GestMenuTest, DeletingAHeaderDeletesItsLinesCancellingAChangeKeepsThem)
{
    TDmGestMenu dm(cuvoro(), true, &prompter);
    newHeader(dm, "BL03");
    newLine(dm, 21, 1, 1.0);
    newLine(dm, 31, 1, 1.0);
    Table &t = dm.TB_0();
    // The header already exists, so cancelling the change must not touch its two lines, whereas
    // deleting it removes them.
    t.edit();
    t.setValue("DESCRIZIONE", QStringLiteral("Altro"));
    t.cancel();
    EXPECT_EQ(lines("BL03"), 2);
    ASSERT_TRUE(t.locate("ID", {"BL03"}));
    t.deleteRecord();
    EXPECT_EQ(lines("BL03"), 0);
}

// A line another station holds in edit is refused as busy archives and stays as it was;
// once it is free the article goes in.
TEST_F(GestMenuTest, ALineHeldElsewhereIsRefusedAsBusyArchives)
{
    TDmGestMenu dm(cuvoro(), true, &prompter);
    newHeader(dm, "BL04");
    newLine(dm, 21, 1, 1.0);
    // A second database object on the same session plays the other station; its edit on the only
    // line of BL04 is what holds the record.
    Database other(cuvoro()->session());
    other.open(QStringLiteral("CUVOMATEURO"));
    Table theirs(&other, QStringLiteral("MenuD"));
    theirs.open();
    ASSERT_TRUE(theirs.locate("IDMENU", {"BL04"}));
    theirs.edit();
    // The catch is written out because the message is compared too, and ADD_FAILURE lets the test
    // go on to check the state of the line.
    Table &d = dm.TB_1();
    try {
        dm.ScegliArticolo(31);
        ADD_FAILURE() << "a line held elsewhere was put in edit";
    } catch (const ECodice &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), articles::ArchiviOccupati);
    }
    // The refusal must leave the line in browse with its old article, 21.
    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(d.value("APF").toInt(), 21);
    theirs.cancel();
    // The same call succeeds once the other edit is cancelled, so the refusal came from the hold
    // alone.
    dm.ScegliArticolo(31);
    EXPECT_EQ(d.value("APF").toInt(), 31);
    d.cancel();
}

// Fixture for the daily menus. The module asks for its slots through a function that reads
// slotCodes, so a test can change the count even after the module has been made.
class MenuGiornoTest : public ArticlesTest {
protected:
    // First slot code and number of slots: 900 and 5 give the codes 900 to 904.
    TDmMenuGiorno::Slots slotCodes {900, 5};
    std::unique_ptr<TDmMenuGiorno> make()
    {
        return std::make_unique<TDmMenuGiorno>(
            cuvoro(), [this] { return slotCodes; }, &prompter);
    }
    int slotCount(const QDate &d)
    {
        return scalar("SELECT COUNT(*) FROM A_MenuD_GG WHERE DT_VALIDITA = :D", {{"D", d}}).toInt();
    }
    void newDate(TDmMenuGiorno &dm, const QDate &d)
    {
        postNew(dm.TB_0(), {{"DT_VALIDITA", d}, {"DESCRIZIONE", QStringLiteral("Menù di prova")}});
    }
    // Each dish double-clicked in turn, each placing stored.
    void placeDishes(TDmMenuGiorno &dm, std::initializer_list<int> dishes)
    {
        for (const int dish : dishes) {
            // The placing fills the slot but leaves it unposted; posting after each dish stores it
            // before the next free slot is looked for.
            dm.MettiNelPrimoLibero(dish);
            dm.TB_1().post();
        }
    }
};

TEST_F(MenuGiornoTest, ANewDateCreatesItsSlotsNoneWithoutSlotArticles)
{
    auto dm = make();
    const QDate d(2031, 3, 2);
    newDate(*dm, d);
    EXPECT_EQ(slotCount(d), 5);
    Table &s = dm->TB_1();
    ASSERT_EQ(s.recordCount(), 5);
    s.first();
    EXPECT_EQ(s.value("ID_ARTICOLO").toInt(), 900);
    // A link of 0 marks an empty slot.
    EXPECT_EQ(s.value("CT_ARTICOLO_LEGATO").toInt(), 0);
    s.last();
    EXPECT_EQ(s.value("ID_ARTICOLO").toInt(), 904);

    // With a count of zero the date itself is still accepted; it simply gets no slots.
    slotCodes.count = 0;
    const QDate e(2031, 3, 3);
    newDate(*dm, e);
    EXPECT_EQ(slotCount(e), 0);

    // No date is set on this row, so the post is refused.
    dm->TB_0().append();
    EXPECT_THROW(dm->TB_0().post(), ECodice);
    dm->TB_0().cancel();
}

TEST_F(MenuGiornoTest, AnExistingDateIsRefusedAndItsCancelKeepsTheStoredSlots)
{
    auto dm = make();
    TDmUtilsBDE utils(prompter);
    // The handler is connected before the duplicate post, so that the key violation reaches the
    // module and the user gets a single message.
    utils.SetKeyViolationHandler(dm.get());
    dm->MarcaViolazioneChiave();
    const QDate d(2031, 4, 1);
    newDate(*dm, d);
    dm->TB_0().append();
    dm->TB_0().setValue("DT_VALIDITA", d);
    EXPECT_THROW(dm->TB_0().post(), AbortError);
    EXPECT_TRUE(dm->keyViolation());
    EXPECT_EQ(prompter.errors, QStringList {TDmUtilsBDE::KeyViolationMessage});
    // The cancelled row carries the same date as the stored one, so removing slots by date alone
    // would take the five stored slots with it.
    dm->TB_0().cancel();
    EXPECT_EQ(slotCount(d), 5);
    // Cancelling a new date that was never stored deletes what is under it; deleting a
    // date deletes its slots.
    ASSERT_TRUE(dm->CercaData(d));
    // CercaData has made the stored date current; its delete takes the slots along.
    dm->TB_0().deleteRecord();
    EXPECT_EQ(slotCount(d), 0);
}

TEST_F(MenuGiornoTest, ADoubleClickFillsTheFirstEmptySlotElseTheLast)
{
    slotCodes.count = 2;
    auto dm = make();
    const QDate d(2031, 5, 1);
    newDate(*dm, d);
    // Three dishes for two slots: 21 goes to 900 and 31 to 901; 50 finds no empty slot and
    // replaces 31 in the last one.
    placeDishes(*dm, {21, 31, 50});
    auto dish = [&](int slot) {
        return scalar(
            "SELECT CT_ARTICOLO_LEGATO FROM A_MenuD_GG WHERE DT_VALIDITA = :D AND ID_ARTICOLO = :S",
            {{"D", d}, {"S", slot}})
            .toInt();
    };
    EXPECT_EQ(dish(900), 21);
    EXPECT_EQ(dish(901), 50);
}

TEST_F(MenuGiornoTest, TheReportReadsTheFilledSlotsOfADateOrOfEveryDate)
{
    // Three slots with only one filled, so the single dish expected below shows that empty slots
    // are left out of the report.
    slotCodes.count = 3;
    auto dm = make();
    const QDate d(2031, 6, 1);
    newDate(*dm, d);
    placeDishes(*dm, {21});
    const MenuGiornoStampa one = MenuGiornoStampa::Leggi(cuvoro(), d);
    ASSERT_EQ(one.giorni.size(), 1);
    ASSERT_EQ(one.giorni[0].piatti.size(), 1);
    EXPECT_EQ(one.giorni[0].piatti[0].articolo, 21);
    EXPECT_EQ(one.giorni[0].piatti[0].descrizione,
        scalar("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = 21").toString());
    // A null date asks for every date.
    const MenuGiornoStampa all = MenuGiornoStampa::Leggi(cuvoro(), QDate());
    EXPECT_GE(all.giorni.size(), 1);
    // Strictly increasing, so the dates are in order and none appears twice.
    for (int i = 1; i < all.giorni.size(); ++i)
        EXPECT_LT(all.giorni[i - 1].data, all.giorni[i].data);
}

TEST_F(MenuGiornoTest, ANewCourseTakesTheSmallestFreeCode)
{
    cuvoro()->exec("DELETE FROM StruMenu");
    for (int id : {1, 2, 4})
        cuvoro()->exec("INSERT INTO StruMenu (ID, CT_CMER) VALUES (:ID, '010000')", {{"ID", id}});
    TDmStruMenu dm(cuvoro());
    dm.StruMenu().append();
    // With 1, 2 and 4 taken, the gap at 3 is used and not the next code after the highest, 5.
    EXPECT_EQ(dm.StruMenu().value("ID").toInt(), 3);
    dm.StruMenu().cancel();
    cuvoro()->exec("DELETE FROM StruMenu");
    // An empty table starts again from 1.
    EXPECT_EQ(dm.PrimoIdLibero(), 1);
}

} // namespace
