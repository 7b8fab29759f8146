/*
 * Runs the editing operations of TDmTouchTables against a throwaway order and compares the
 * resulting rows as compact strings. Each test builds an OrderTestDb, fills M_COMANDA_TOUCH
 * through touch(), moves the table's cursor with goTo(), runs an operation on that current line
 * and reads everything back with orderLines(). Those strings read number/parent number, element
 * code, quantity, price and, on request, L plus the course level; an article is its own parent.
 * Dialogs go through db.ui, so answers must be queued before the call that asks, and the texts
 * shown are checked afterwards.
 */
#include "EModificaElemento.h"
#include "OperationError.h"
#include "OrderAsserts.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "Table.h"
#include "TouchOrderStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A touch of the operator (not loading): AggiungiElemento with the usual defaults.
void touch(TDmTouchTables &dm, const QString &code, int kind, double qty = 1, double price = 0,
    int *course = nullptr, int waiter = 4, double factor = 1)
{
    // AggiungiElemento takes the course by reference and may write it back, so callers that do not
    // care get a throwaway variable starting at 0. A test that must see the new course passes its
    // own.
    int own = 0;
    int &c = course ? *course : own;
    dm.AggiungiElemento({.code = code,
                            .kind = kind,
                            .quantity = qty,
                            .price = price,
                            .factor = factor,
                            .waiter = waiter},
        c);
}

// A pizza (article 1 at 6.00) with its variant 10 (1.00 a pizza).
void pizzaConVariante(TDmTouchTables &dm, double qty = 1)
{
    // The order matters: a variant attaches to the current article, so the pizza has to be added
    // first. With qty 2 the variant is stored at 1.00 x 2 = 2.00.
    touch(dm, "1", 1, qty, 6);
    touch(dm, "10", 2, 0, 1);
}

// The operations under test work on the table's current line, so callers assert the result; a
// failed locate would let the next call change some other line.
bool goTo(TDmTouchTables &dm, int numero)
{
    return dm.TtMComandaTouch().locate("NR_PROGRESSIVO", {numero});
}

} // namespace

TEST(OrderOperations, VariantsAndMessagesBecomeChildrenOfTheCurrentArticle)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 2, 6);
    touch(dm, "10", 2, 0, 1.0); // 1.00 per pizza, for a line of two
    touch(dm, "20", 3);
    // The variant keeps quantity 0 and holds the amount for the whole line, 1.00 x 2 = 2. Both
    // children carry parent number 1, while the message gets quantity 1 and no price.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 2 6", "2/1 10 0 2", "3/1 20 1 0"}));
    Table &t = dm.TtMComandaTouch();
    // The cursor is on the message just added. Its description is indented by three spaces to show
    // it as a child, and its waiter is 0 although touch() passed 4.
    EXPECT_EQ(t.value("FL_FIGLIO").toString(), "S");
    EXPECT_EQ(t.value("DD_DESCRIZIONE_ELEMENTO").toString(), "   Subito");
    EXPECT_EQ(t.value("CT_CAMERIERE").toInt(), 0);
    // -1 is also the value on a new order: once children have been added, no article is left as
    // the last one.
    EXPECT_EQ(dm.LastArticle(), -1);

    // The same variant twice, and a variant on an empty order, are refused.
    touch(dm, "10", 2, 0, 1.0);
    EXPECT_EQ(db.ui.messages.last(),
        "1:\n\rATTENZIONE!!!\n\rElemento già esistente per l'articolo corrente");
    EXPECT_EQ(orderLines(db.temp()).size(), 3);
    // Emptying the order leaves no current article, which is the case the next touch needs.
    dm.SvuotaComanda();
    touch(dm, "10", 2, 0, 1.0);
    EXPECT_EQ(
        db.ui.messages.last(), "1:\n\rATTENZIONE!!!\n\rInserire prima l'articolo di riferimento!");
    EXPECT_TRUE(orderLines(db.temp()).isEmpty());
}

TEST(OrderOperations, PortionFactorScalesTheArticleAndLaterVariants)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 1, 6);
    touch(dm, "11", 2, 0, 0, nullptr, 4, 0.5); // half portion: factor 0.5, no price
    touch(dm, "10", 2, 0, 1.0); // priced variant on a halved article
    // The factor variant costs nothing itself but turns the article's 6 into 6 x 0.5 = 3. The
    // factor stays on the article line, so the variant added afterwards is halved as well: 1.0 x
    // 0.5 = 0.5.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 1 3", "2/1 11 0 0", "3/1 10 0 0.5"}));
    ASSERT_TRUE(goTo(dm, 1));
    EXPECT_DOUBLE_EQ(dm.TtMComandaTouch().value("NR_FATT_MOLT").toDouble(), 0.5);

    // A variant with a factor cannot be deleted alone; its article takes it along.
    ASSERT_TRUE(goTo(dm, 2));
    bool deleted = false;
    int course = 0;
    // The operation reports success through its first argument and not by a return value. Removing
    // the factor variant alone would leave the article at the halved price with nothing on the
    // order to explain it.
    dm.EliminaElemento(deleted, course, 0);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(db.ui.messages.last(),
        "1:\n\rImpossibile eliminare una variante con un fattore moltiplicativo."
        "\n\rEliminare l'articolo relativo");
    ASSERT_TRUE(goTo(dm, 1));
    dm.EliminaElemento(deleted, course, 0);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(orderLines(db.temp()).isEmpty());
}

TEST(OrderOperations, MergeOfTheArticleAddedLast)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 1, 6);
    touch(dm, "1", 1, 1, 6);
    EXPECT_EQ(orderLines(db.temp()).size(), 2); // merged only when the next line comes
    touch(dm, "2", 1, 1, 4);
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 2 6", "3/3 2 1 4"}));

    // A pizza with a variant of its own, another waiter, or a line already sent are
    // never merged.
    dm.SvuotaComanda();
    pizzaConVariante(dm);
    touch(dm, "1", 1, 1, 6);
    touch(dm, "1", 1, 1, 6, nullptr, 9);
    touch(dm, "3", 1, 1, 1.5);
    // Five lines are the two of the pizza with its variant, the plain pizza, the pizza of waiter 9
    // and article 3. The last touch matters, because a possible merge shows only when another line
    // follows.
    EXPECT_EQ(orderLines(db.temp()).size(), 5);
    dm.SvuotaComanda();
    touch(dm, "1", 1, 1, 6);
    db.exec(db.temp(), "UPDATE M_COMANDA_TOUCH SET FL_RECORDESPORTATO = 'S'");
    dm.TtMComandaTouch().refresh();
    touch(dm, "1", 1, 1, 6);
    touch(dm, "3", 1, 1, 1.5);
    EXPECT_EQ(orderLines(db.temp()).size(), 3);
}

TEST(OrderOperations, CourseChangeMessagesMoveLaterGroups)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    int course = 0;
    touch(dm, "1", 1, 1, 6, &course);
    touch(dm, "2", 1, 1, 4, &course);
    // Third group in course 1.
    db.exec(db.temp(), "UPDATE M_COMANDA_TOUCH SET NR_LIVELLO = 0");
    touch(dm, "3", 1, 1, 1.5, &course);
    db.exec(db.temp(), "UPDATE M_COMANDA_TOUCH SET NR_LIVELLO = 1 WHERE NR_PROGRESSIVO = 3");
    dm.TtMComandaTouch().refresh();
    const QStringList before = orderLines(db.temp(), true);
    ASSERT_TRUE(goTo(dm, 1));
    course = 0;
    touch(dm, "21", 3, 0, 0, &course);
    // The caller's course is advanced from 0 to 1, so what it adds next belongs to the course
    // after the message.
    EXPECT_EQ(course, 1);
    EXPECT_EQ(orderLines(db.temp(), true),
        QStringList({"1/1 1 1 6 L0", "4/1 21 0 0 L0", "2/2 2 1 4 L1", "3/3 3 1 1.5 L2"}));

    // An article added while the message is the current line goes to the next course.
    ASSERT_TRUE(goTo(dm, 4));
    bool deleted = false;
    // Deleting the message undoes its shift: the later groups drop back one course and the
    // caller's course returns from 1 to 0. Comparing with the snapshot proves that no level is
    // left changed.
    dm.EliminaElemento(deleted, course, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(course, 0);
    EXPECT_EQ(orderLines(db.temp(), true), before);
}

TEST(OrderOperations, InsertingAnArticleInAnEarlierCourseRenumbers)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    pizzaConVariante(dm);
    touch(dm, "2", 1, 1, 4);
    // Selecting by parent number moves a whole group, so an article and its children cannot end up
    // in different courses.
    db.exec(db.temp(), "UPDATE M_COMANDA_TOUCH SET NR_LIVELLO = 1 WHERE NR_PROGR_PADRE = 3");
    dm.TtMComandaTouch().refresh();
    ASSERT_TRUE(goTo(dm, 3));
    // The caller wants course 5, not the current line's: the article goes before the group.
    int course = 5;
    dm.AggiungiElemento({.code = "3", .kind = 1, .price = 1.5, .waiter = 4}, course);
    EXPECT_EQ(orderLines(db.temp(), true),
        QStringList({"1/1 1 1 6 L0", "2/1 10 0 1 L0", "3/3 3 1 1.5 L1", "4/4 2 1 4 L1"}));
    touch(dm, "2", 1, 1, 4);
    // The row counter has followed the renumbering, so the next line gets 5, one past the highest
    // number in use.
    EXPECT_EQ(dm.TtMComandaTouch().value("NR_PROGRESSIVO").toInt(), 5);
}

TEST(OrderOperations, VoidAsksTheSoldQuantityAndNegatesChildren)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    pizzaConVariante(dm, 2);
    pizzaConVariante(dm);
    ASSERT_TRUE(goTo(dm, 1));
    db.ui.answers = {mrOk, mrNo}; // confirm the void, refuse the sold-quantity question
    EXPECT_FALSE(dm.StornaElemento());
    // The order holds 3 pizzas, but the sold quantity in the question is 1: the 2 being voided are
    // not counted. As 2 is more than 1, a second confirmation is asked for.
    EXPECT_EQ(db.ui.messages.last(),
        "3:ATTENZIONE!!!\n\rL'articolo \"Pizza\"\rè stato stornato per q.tà: 2\r"
        "ma è stato venduto per q.tà: 1\rProseguire ugualmente?");
    // Refusing the second question must leave the line untouched, even though the void itself was
    // already confirmed.
    EXPECT_EQ(orderLines(db.temp())[0], "1/1 1 2 6");
    db.ui.answers = {mrOk, mrOk};
    ASSERT_TRUE(goTo(dm, 1));
    EXPECT_TRUE(dm.StornaElemento());
    // Voiding turns the article's quantity from 2 to -2 and keeps its unit price. The variant has
    // quantity 0 and stores an amount for the line, so there the price changes sign, from 2 to -2.
    // The other group is not touched.
    EXPECT_EQ(orderLines(db.temp()),
        QStringList({"1/1 1 -2 6", "2/1 10 0 -2", "3/3 1 1 6", "4/3 10 0 1"}));

    // Refusals: a variant, a negative line.
    ASSERT_TRUE(goTo(dm, 2));
    db.ui.answers = {mrOk};
    EXPECT_FALSE(dm.StornaElemento());
    EXPECT_EQ(db.ui.messages.last(), "0:\n\rImpossibile stornare un messaggio o una variante");
    ASSERT_TRUE(goTo(dm, 1));
    db.ui.answers = {mrOk};
    EXPECT_FALSE(dm.StornaElemento());
    EXPECT_EQ(db.ui.messages.last(),
        "0:\n\rImpossibile stornare un articolo con q.tà negativa o uguale a zero");
}

TEST(OrderOperations, CancellingMessageVoidsTheCurrentLineFirst)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "2", 1, 1, 4);
    touch(dm, "2", 1, 1, 4);
    touch(dm, "3", 1, 1, 1.5);
    ASSERT_TRUE(goTo(dm, 1));
    db.ui.answers = {mrOk};
    touch(dm, "22", 3);
    // Message 22 first voids the current line, 2 becoming -2, and is then attached to it as number
    // 4. Number 2 is missing because of the merge.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 2 -2 4", "4/1 22 1 0", "3/3 3 1 1.5"}));
    // Not voided: nothing is added.
    ASSERT_TRUE(goTo(dm, 3));
    db.ui.answers = {mrNo};
    touch(dm, "22", 3);
    EXPECT_EQ(orderLines(db.temp()).size(), 3);
}

TEST(OrderOperations, ChangesOfQuantityPriceAndDescription)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 2, 6);
    touch(dm, "10", 2, 0, 0.5); // 1.00 for the line of two
    touch(dm, "20", 3);
    ASSERT_TRUE(goTo(dm, 1));
    EXPECT_NO_THROW(dm.CheckModificaElemento(CampoElemento::Quantita));
    // The flags choose the field: the first for the description, the second for the price, the
    // last for the quantity. The number is the new price or quantity and is ignored for a
    // description.
    ASSERT_TRUE(dm.ModificaElemento({}, false, false, 3, true));
    // The variant's amount follows the quantity: 1.00 for two pizzas is 0.50 each, so three make
    // 1.50. The message keeps its quantity of 1.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 3 6", "2/1 10 0 1.5", "3/1 20 1 0"}));
    ASSERT_TRUE(dm.ModificaElemento({}, false, true, 7.5, false));
    ASSERT_TRUE(dm.ModificaElemento("Pizza bianca", true, false, 0, false));
    EXPECT_EQ(dm.TtMComandaTouch().value("DD_DESCRIZIONE_ELEMENTO").toString(), "Pizza bianca");
    EXPECT_EQ(orderLines(db.temp())[0], "1/1 1 3 7.5");

    // From quantity 0 the variant prices stay: there is no unit amount to rescale.
    ASSERT_TRUE(dm.ModificaElemento({}, false, false, 0, true));
    // Going to 0 has already scaled the variant from 1.5 to 0. Going on to 2 cannot divide by the
    // old quantity, so the amount stays 0 while the article keeps its price of 7.5.
    ASSERT_TRUE(dm.ModificaElemento({}, false, false, 2, true));
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 2 7.5", "2/1 10 0 0", "3/1 20 1 0"}));

    // What may be changed depends on the kind of line: a message accepts only a new description,
    // while a variant accepts a price but no quantity, since its amount already covers the whole
    // article line.
    ASSERT_TRUE(goTo(dm, 3));
    try {
        dm.CheckModificaElemento(CampoElemento::Quantita);
        // Reached only if the check did not throw; FAIL() then ends the test.
        FAIL();
    } catch (const EModificaElemento &e) {
        EXPECT_EQ(e.message(), "ATTENZIONE!!! Non è possibile modificare la q.tà di un messaggio");
    }
    EXPECT_THROW(dm.CheckModificaElemento(CampoElemento::Prezzo), EModificaElemento);
    EXPECT_NO_THROW(dm.CheckModificaElemento(CampoElemento::Descrizione));
    ASSERT_TRUE(goTo(dm, 2));
    EXPECT_THROW(dm.CheckModificaElemento(CampoElemento::Quantita), EModificaElemento);
    EXPECT_NO_THROW(dm.CheckModificaElemento(CampoElemento::Prezzo));
}

TEST(OrderOperations, AFailedPostLeavesTheOrderAsItWasAndIsReported)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 2, 6);
    touch(dm, "10", 2, 0, 0.5);
    const QStringList before = orderLines(db.temp());
    const int counter = dm.RowCounter();
    Table &t = dm.TtMComandaTouch();
    // Every post on the order table now fails, so each operation below has to restore what it had
    // already changed. The handler stays in force until it is cleared near the end.
    t.events().beforePost = [](Dataset &) { throw OperationError(QStringLiteral("disco pieno")); };

    // The quantity change rescales the variants first; the failed post undoes that too.
    ASSERT_TRUE(goTo(dm, 1));
    EXPECT_FALSE(dm.ModificaElemento({}, false, false, 4, true));
    EXPECT_EQ(orderLines(db.temp()), before);
    EXPECT_TRUE(db.ui.messages.last().startsWith("1:Errore in TDmTouchTables.ModificaElemento"));
    EXPECT_TRUE(db.ui.messages.last().contains("disco pieno"));
    // The cursor must also be back on the line being edited, or the operator's next action would
    // hit another one.
    EXPECT_EQ(t.value("NR_PROGRESSIVO").toInt(), 1);

    // Starts as true so that the check below proves InsertElemento itself sets it to false.
    bool posted = true;
    TFieldsComanda r;
    r.ID_ELEMENTO = "2";
    r.FT_CATEGORIA = 1;
    r.QTA_ORDINATA = 1;
    EXPECT_FALSE(dm.InsertElemento(r, posted, 0, false));
    EXPECT_FALSE(posted);
    // A number taken for a line that was never stored has to be given back, otherwise the order
    // would show a gap.
    EXPECT_EQ(dm.RowCounter(), counter);
    EXPECT_EQ(orderLines(db.temp()), before);

    db.ui.answers = {mrOk};
    EXPECT_FALSE(dm.StornaElemento());
    EXPECT_EQ(orderLines(db.temp()), before);
    // A table left in edit mode would carry the half-made change into the next operation.
    EXPECT_FALSE(t.isEditing());

    t.events().beforePost = nullptr;
    touch(dm, "2", 1, 1, 4);
    // With the handler gone the same order can be used again, and the next line gets the number
    // right after the last one stored.
    EXPECT_EQ(t.value("NR_PROGRESSIVO").toInt(), counter + 1);
}

TEST(OrderOperations, SetMenusWithAndWithoutChoice)
{
    OrderTestDb db;
    // FL_SCEGLIARTICOLO decides the path: with N every article of the menu is added at once, with
    // S the operator picks from a list.
    db.insert(db.cuvo(), "MenuT",
        {{"ID", "M1"}, {"DESCRIZIONE", "Menu fisso"}, {"FL_SCEGLIARTICOLO", "N"}});
    // The rows are inserted with article 2 before article 1 on purpose: the order must list them
    // by article code, not in the sequence of insertion.
    db.insert(db.cuvo(), "MenuD", {{"IDMENU", "M1"}, {"APF", 2}, {"QN", 1}, {"PREZZO", 3.0}});
    db.insert(db.cuvo(), "MenuD", {{"IDMENU", "M1"}, {"APF", 1}, {"QN", 2}});
    db.insert(db.cuvo(), "MenuT",
        {{"ID", "M2"}, {"DESCRIZIONE", "Menu a scelta"}, {"FL_SCEGLIARTICOLO", "S"}});
    db.insert(db.cuvo(), "MenuD", {{"IDMENU", "M2"}, {"APF", 1}, {"QN", 1}, {"PREZZO", 5.0}});
    db.insert(db.cuvo(), "MenuD", {{"IDMENU", "M2"}, {"APF", 3}, {"QN", 1}, {"PREZZO", 1.0}});
    // There is no article 77 in the test data; the list has to show a placeholder for it instead
    // of failing.
    db.insert(db.cuvo(), "MenuD", {{"IDMENU", "M2"}, {"APF", 77}, {"QN", 1}});
    // A special price for article 3 that differs from the 1.0 of the menu row, so the result tells
    // which of the two was used.
    db.insert(db.cuvo(), "ArtCli", {{"IDART", 3}, {"IDCLI", 900}, {"PREZZO", 0.9}});
    TDmTouchTables &dm = db.dm();

    dm.CaricaMenu("M1", "N", false, 0, 4);
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 2 0", "2/2 2 1 3"}));
    ASSERT_TRUE(goTo(dm, 2));
    EXPECT_DOUBLE_EQ(dm.TtMComandaTouch().value("PC_IVA").toDouble(), 22.0);
    EXPECT_EQ(dm.TtMComandaTouch().value("CT_CAMERIERE").toInt(), 4);

    dm.SvuotaComanda();
    QString title;
    QStringList shown;
    // Stands in for the selection dialog. Positions start at 0, so toggling 1 and 2 picks Acqua
    // and the missing article and leaves the pizza out.
    db.ui.scegli = [&](const QString &t, TScegliArticoloMenuList &list) {
        title = t;
        for (int i = 0; i < list.count(); ++i)
            shown << list.descrizione(i);
        list.Toggle(1);
        list.Toggle(2);
        return mrOk;
    };
    dm.CaricaMenu("M2", "S", false, 2, 4);
    EXPECT_EQ(title, "Menu a scelta");
    EXPECT_EQ(shown, QStringList({"Pizza", "Acqua", "<vuoto>"}));
    // Price mode 2: the take-away price of the look-up; the missing article has none.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 3 1 0.9", "2/2 77 1 0"}));
    // The line is marked as already sent, in keeping with the "S" passed to CaricaMenu as its
    // second argument.
    EXPECT_EQ(dm.TtMComandaTouch().value("FL_RECORDESPORTATO").toString(), "S");

    dm.SvuotaComanda();
    // An item is ticked before cancelling, so an empty order proves that the dialog's result
    // counts and not the ticks. The unknown menu M9 must add nothing either.
    db.ui.scegli = [](const QString &, TScegliArticoloMenuList &list) {
        list.Toggle(0);
        return mrCancel;
    };
    dm.CaricaMenu("M2", "N", false, 0, 4);
    dm.CaricaMenu("M9", "N", false, 0, 4);
    EXPECT_TRUE(orderLines(db.temp()).isEmpty());
}

TEST(OrderOperations, RegroupSumsEqualArticlesAndOrdersByGroupingCode)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    int course = 0;
    dm.AggiungiElemento({.code = "1", .kind = 1, .price = 6, .loading = true, .waiter = 4}, course);
    dm.AggiungiElemento(
        {.code = "10", .kind = 2, .quantity = 0, .price = 1, .loading = true, .waiter = 4}, course);
    dm.AggiungiElemento(
        {.code = "20", .kind = 3, .quantity = 0, .loading = true, .waiter = 4}, course);
    dm.AggiungiElemento({.code = "2", .kind = 1, .price = 4, .loading = true, .waiter = 4}, course);
    dm.AggiungiElemento(
        {.code = "1", .kind = 1, .quantity = 2, .price = 6, .loading = true, .waiter = 4}, course);
    dm.AggiungiElemento(
        {.code = "10", .kind = 2, .quantity = 0, .price = 1, .loading = true, .waiter = 4}, course);
    // A pizza without the variant stays its own line.
    dm.AggiungiElemento({.code = "1", .kind = 1, .price = 6, .loading = true, .waiter = 4}, course);
    // All lines are put in course 2 so that the result can show regrouping bringing them back to
    // course 0.
    db.exec(db.temp(), "UPDATE M_COMANDA_TOUCH SET NR_LIVELLO = 2");
    dm.TtMComandaTouch().refresh();
    const int counter = dm.RowCounter();
    ASSERT_TRUE(dm.RaggruppaComanda());
    EXPECT_EQ(orderLines(db.temp(), true),
        QStringList({"1/1 2 1 4 L0", "2/2 1 3 6 L0", "3/2 10 0 3 L0", "4/4 1 1 6 L0"}));
    // The counter keeps its old value although the lines now end at 4, so later lines still get
    // numbers above all those used before.
    EXPECT_EQ(dm.RowCounter(), counter);
    EXPECT_TRUE(dm.RaggruppaComanda()); // again: nothing left to merge
    EXPECT_EQ(orderLines(db.temp()).size(), 4);
}

namespace {

// Replaces the real store and notes each call as text, so a test can check both that a call was
// made and its arguments. Booleans appear as 0 or 1.
struct RecordingStore : TouchOrderStore {
    QStringList calls;
    void SalvaComandaTavolo(
        const TFieldsVenditat &, QString &stato, bool stampato, bool fine, int tavolo) override
    {
        calls << QStringLiteral("salva %1 %2 %3").arg(stampato).arg(fine).arg(tavolo);
        // Gives the caller's status a recognisable value, which shows that CanChiudiComanda passes
        // it back.
        stato = QStringLiteral("C");
    }
    void AggiornaGiacenzaOperazione(int op, int fr, bool prova) override
    {
        calls << QStringLiteral("giacenza %1 %2 %3").arg(op).arg(fr).arg(prova);
    }
};

} // namespace

TEST(OrderOperations, CanChiudiComanda)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    RecordingStore store;
    dm.SetOrderStore(&store);
    TFieldsVenditat header;
    QString stato;

    // Counter sale: an empty order closes; a document being printed holds it.
    EXPECT_TRUE(dm.CanChiudiComanda(header, stato, false, false, false, false, false, 0));
    touch(dm, "1", 1, 1, 6);
    dm.stampaDocumentoInCorso = true;
    EXPECT_FALSE(dm.CanChiudiComanda(header, stato, false, false, false, false, false, 0));
    EXPECT_EQ(db.ui.messages.last(), "0:Attendere il termine della stampa prima di uscire!");
    dm.stampaDocumentoInCorso = false;
    db.ui.answers = {mrNo};
    EXPECT_FALSE(dm.CanChiudiComanda(header, stato, false, false, false, false, false, 0));
    EXPECT_FALSE(dm.TtMComandaTouch().isEmpty());
    // Confirming throws the order away: the call allows closing and leaves the table empty,
    // whereas the refusal above kept the lines.
    db.ui.answers = {mrOk};
    EXPECT_TRUE(dm.CanChiudiComanda(header, stato, false, false, false, false, false, 0));
    EXPECT_TRUE(dm.TtMComandaTouch().isEmpty());
    touch(dm, "1", 1, 1, 6);
    // With an operation number in the header even a confirmed request is turned down, so an order
    // that belongs to a recorded operation is not simply discarded.
    header.PROGRESSIVO = 55;
    db.ui.answers = {mrOk};
    EXPECT_FALSE(dm.CanChiudiComanda(header, stato, false, false, false, false, false, 0));

    // Rooms mode: the last pizza is merged, then the order saved to its table.
    db.settings.gestioneSale = true;
    dm.SvuotaComanda();
    touch(dm, "1", 1, 1, 6);
    touch(dm, "1", 1, 1, 6);
    header.PROGRESSIVO = 0;
    EXPECT_TRUE(dm.CanChiudiComanda(header, stato, true, false, true, true, false, 12));
    // Nothing follows the second pizza to trigger its merge, so closing has to do it before
    // saving; otherwise the table would receive two lines of one.
    EXPECT_EQ(orderLines(db.temp()), QStringList({"1/1 1 2 6"}));
    EXPECT_EQ(store.calls, QStringList({"salva 0 1 12"}));
    EXPECT_EQ(stato, "C");
    store.calls.clear();
    // An operation that already has a number takes another path: a refusal keeps the order open
    // without calling the store, and closing updates the stock for operation 77 instead of saving
    // to the table.
    header.PROGRESSIVO = 77;
    header.TIPODOCUMENTO = "CP";
    db.ui.answers = {mrNo};
    EXPECT_FALSE(dm.CanChiudiComanda(header, stato, true, false, false, true, true, 12));
    EXPECT_TRUE(store.calls.isEmpty());
    EXPECT_TRUE(dm.CanChiudiComanda(header, stato, true, false, false, false, true, 12));
    EXPECT_EQ(store.calls, QStringList({"giacenza 77 1 1"}));
}

TEST(OrderOperations, QuantityTotalsDescriptionsAndRowLog)
{
    OrderTestDb db;
    db.settings.scriviFileLog = true;
    // The log is written below the program folder, so that is pointed at the test's own folder
    // before any line is deleted.
    ProgramFolder::setPath(db.folder());
    TDmTouchTables &dm = db.dm();
    touch(dm, "1", 1, 2, 6);
    touch(dm, "2", 1, 1, 4);
    touch(dm, "1", 1, 3, 6.5);
    // Lines are summed by code and kind whatever their price: 2 at 6.00 and 3 at 6.50 make 5.
    // Asking for the same code as a variant gives 0.
    EXPECT_DOUBLE_EQ(dm.GetQtaArticoloTot("1", 1), 5.0);
    EXPECT_DOUBLE_EQ(dm.GetQtaArticoloTot("1", 2), 0.0);
    // Variant 11 is not on the order, so the text comes from the element data; a variant's name is
    // indented, an article's is not.
    EXPECT_EQ(dm.GetDescrizioneElemento("11", 2), "   Mezza porzione");
    EXPECT_EQ(dm.GetDescrizioneElemento("2", 1), "Birra");

    ASSERT_TRUE(goTo(dm, 2));
    bool deleted = false;
    int course = 0;
    // The last argument is the operation number that goes into the log line, here 301.
    dm.EliminaElemento(deleted, course, 301);
    ASSERT_TRUE(deleted);
    QFile log(QDir(db.folder()).filePath("Log/Cuvotap.Log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(line.contains("op.:   301 Tav.:   0 T:1  E:   2"));
    EXPECT_TRUE(line.contains("Birra\t  1  4.00"));
}
