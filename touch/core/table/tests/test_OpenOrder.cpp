/*
 * Checks how a table's open order is saved, loaded, parked, deleted and split, against SQLite
 * databases. Lines enter the temporary work table M_COMANDA_TOUCH; SalvaComanda writes them to
 * TempVenditat, TempVenditad, W_Varianti and W_Messaggi and then marks T_tavolo, and
 * CaricaComandaTavolo brings them back, taking in the handheld rows of T_Errors as well. Results
 * are mostly read with plain SQL, so a save is judged by the rows it leaves and not by the store's
 * own reading. The bill record carries the order number from one call to the next, which is what
 * makes a second save rewrite an order instead of opening a new one.
 */
#include "ESalvaComanda.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "Table.h"
#include "TableTestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Till 1 with two free tables, 5 and 6. The store's hooks read the fixture's fields when they are
// called, so a test can change a setting after SetUp and the next save or load sees it.
class OpenOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the counter at 5, the first new order of a test takes 6 and is numbered 16; the
        // literal 16 in the tests depends on this row.
        db.insert(db.cuvo(), QStringLiteral("TAB_NUMV"), {{"CASSA", 1}, {"PROGRESSIVOVENDITA", 5}});
        // State L with operation 0 is a free table without an order; a save that writes an order
        // must change both.
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", 5}, {"FL_STATO", "L"}, {"NR_OP_PROGRESSIVO", 0}});
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", 6}, {"FL_STATO", "L"}, {"NR_OP_PROGRESSIVO", 0}});
        numeri = std::make_unique<TDmModificaTavolo>(&db.cuvo());
        store = std::make_unique<TDmOpenOrder>(ini, db.dm(), db.lookup(), db.cuvo(), *numeri, 1);
        store->cameriereTav1000 = [this] { return cameriere1000; };
        store->gestionePunti = [this] { return db.settings.gestionePunti; };
    }

    // Goes through the order module as a sale does, at VAT 10% and waiter 7. The shared course is
    // passed by reference, so the module may move it on between lines.
    void add(const QString &code, int kind, double qty, double price)
    {
        addOrderElement(db.dm(), course, code, kind, qty, price);
    }

    QVariant one(Database &d, const QString &sql) { return SqlHelpers::primo(d, sql); }
    // Filters on the order number alone, so rows of a closed sale that has the same number are
    // counted too; the deletion test relies on this.
    int count(const QString &table, int op)
    {
        return one(db.cuvo(),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PROGRESSIVO = %2").arg(table).arg(op))
            .toInt();
    }
    // The work table as "kind:code:qty:price" in order.
    QStringList work()
    {
        // An article row has its own number as parent, so sorting by parent and then by number
        // puts its variants and messages right below it. A variant's price here is the amount for
        // the whole line, not for one piece.
        QStringList out;
        QSqlQuery q
            = db.temp().exec(QStringLiteral("SELECT FT_CATEGORIA, ID_ELEMENTO, QTA_ORDINATA, "
                                            "IM_PREZZO_UNITARIO FROM M_COMANDA_TOUCH "
                                            "ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO"));
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(QStringLiteral("FT_CATEGORIA")).toInt())
                       .arg(q.value(QStringLiteral("ID_ELEMENTO")).toString())
                       .arg(q.value(QStringLiteral("QTA_ORDINATA")).toDouble())
                       .arg(q.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble());
        return out;
    }

    // Declared first and so destroyed last: numeri and store are built on its databases and must
    // go before it.
    TableTestDb db;
    ProgramIni ini;
    std::unique_ptr<TDmModificaTavolo> numeri;
    std::unique_ptr<TDmOpenOrder> store;
    // Handed by reference to both the adding of lines and the loading of an order, so one value
    // runs through a whole test.
    int course = 0;
    // Waiter given to tables numbered 1000 and up; 0 means none is configured.
    int cameriere1000 = 0;
};

// The amounts add up to the bill's 38: Pizza 3 x 6, its variant 3 x 2, Birra 2 x 4 and the covers
// 4 x 1.5, which is 18 + 6 + 8 + 6.
TEST_F(OpenOrderTest, SaveAndLoadRoundTripWithVariantsMessagesAndTableState)
{
    add(QStringLiteral("1"), 1, 3, 6.0); // Pizza x3
    add(QStringLiteral("10"), 2, 0, 2.0); // 2.00 a pizza: 6.00 on the line
    add(QStringLiteral("20"), 3, 0, 0);
    add(QStringLiteral("2"), 1, 2, 4.0); // Birra x2
    add(QStringLiteral("3"), 1, 4, 1.5); // the cover article (Cliente.CODICECOPERTO 3)
    const QStringList before = work();
    // Three articles, a variant and a message make five rows; the assertion stops the test before
    // a shorter list is indexed.
    ASSERT_EQ(before.size(), 5);
    ASSERT_EQ(before[1], QStringLiteral("2:10:0:6"));

    TFieldsVenditat bill;
    bill.OPERATORE = 7;
    bill.IMPORTO = 38;
    bill.TIPODOCUMENTO = QStringLiteral("SC");
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);

    EXPECT_EQ(bill.PROGRESSIVO, 16); // till 1, counter 5 + 1
    EXPECT_EQ(stato, QStringLiteral("C"));
    EXPECT_EQ(count(QStringLiteral("TempVenditat"), 16), 1);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 16), 3);
    // Stored for one piece again: the work table held 6.00 for three pizzas, the saved row holds
    // 2.00.
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(),
            QStringLiteral("SELECT PREZZO FROM W_Varianti WHERE PROGRESSIVO = 16 AND RIGA = 1"))
            .toDouble(),
        2.0);
    EXPECT_EQ(one(db.cuvo(),
                  QStringLiteral(
                      "SELECT ID_MESSAGGIO FROM W_Messaggi WHERE PROGRESSIVO = 16 AND RIGA = 1"))
                  .toInt(),
        20);
    // The flag on the line tells that it has rows in the variant or message tables.
    EXPECT_EQ(
        one(db.cuvo(),
            QStringLiteral("SELECT FL_VARIANTIMESSAGGI FROM TempVenditad WHERE PROGRESSIVO = 16 "
                           "AND RIGA = 1"))
            .toString(),
        QStringLiteral("S"));
    EXPECT_EQ(
        one(db.cuvo(),
            QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE PROGRESSIVO = 16 AND RIGA = 2"))
            .toInt(),
        2);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = 5")).toString(),
        QStringLiteral("C"));
    // The table row must point at the order, since a later load is given only the table number.
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5"))
                  .toInt(),
        16);
    // Covers are the quantity of the cover article, 4, and not its number of lines, 1.
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT NR_COPERTI FROM T_tavolo WHERE ID = 5")).toInt(), 4);
    // Joining the five flags in one value checks them together: a single NULL would make the whole
    // result NULL and fail the comparison.
    EXPECT_EQ(one(db.cuvo(),
                  QStringLiteral("SELECT FL_P1 || FL_P2 || FL_P3 || FL_P4 || FL_P5 FROM T_tavolo "
                                 "WHERE ID = 5"))
                  .toString(),
        QStringLiteral("SSSSS"));

    TFieldsVenditat loaded;
    bool modified = false;
    // The work table still holds the five rows just saved, so finding the same five afterwards
    // also proves that loading replaces its content and does not append to it.
    store->CaricaComandaTavolo(loaded, course, 5, modified);
    // No handheld rows were waiting, so the load took nothing in and the order counts as
    // unchanged.
    EXPECT_FALSE(modified);
    EXPECT_EQ(loaded.PROGRESSIVO, 16);
    EXPECT_EQ(loaded.OPERATORE, 7);
    EXPECT_DOUBLE_EQ(double(loaded.IMPORTO), 38.0);
    EXPECT_EQ(loaded.TIPODOCUMENTO, QStringLiteral("SC"));
    EXPECT_EQ(work(), before);

    // Saving the loaded order again rewrites it under the same number, nothing doubled.
    store->SalvaComanda(loaded, 5, stato, false, false);
    EXPECT_EQ(loaded.PROGRESSIVO, 16);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 16), 3);
    EXPECT_EQ(count(QStringLiteral("W_Varianti"), 16), 1);
    EXPECT_EQ(count(QStringLiteral("W_Messaggi"), 16), 1);
    // The counter stands at 6 from the first save: saving an order that already has a number must
    // not use up another.
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = 1"))
            .toInt(),
        6);
}

TEST_F(OpenOrderTest, LoadingAnOrderTellsTheScreenOnceOnItsLastLine)
{
    add(QStringLiteral("1"), 1, 3, 6.0);
    add(QStringLiteral("10"), 2, 0, 2.0);
    add(QStringLiteral("2"), 1, 2, 4.0);
    TFieldsVenditat bill;
    bill.OPERATORE = 7;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);

    int posts = 0;
    QStringList shown;
    // Hooked up only after the save, so the counts belong to the load alone.
    db.dm().OnComandaPost = [&] { ++posts; };
    db.dm().OnRigaDisplay = [&](int, const QString &line1, const QString &) { shown << line1; };
    TFieldsVenditat loaded;
    bool modified = false;
    store->CaricaComandaTavolo(loaded, course, 5, modified);
    // The handlers hold references to local variables of this test, while the order module lives
    // on until the fixture is destroyed; they are taken off before those variables go.
    db.dm().OnComandaPost = nullptr;
    db.dm().OnRigaDisplay = nullptr;

    EXPECT_EQ(work().size(), 3);
    // The bill's figures and the customer display once, for the whole order.
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(shown.size(), 1);
    Table &grid = db.dm().TtMComandaTouch();
    EXPECT_EQ(grid.recordCount(), 3);
    // The cursor ends on the last of Pizza, variant and Birra, so the screen shows the line that
    // was ordered last.
    EXPECT_EQ(grid.recNo(), 3);
    EXPECT_EQ(grid.value(QStringLiteral("ID_ELEMENTO")).toString().trimmed(), QStringLiteral("2"));
}

// An order that already has a number survives without lines: the second save removes the detail
// row but keeps the header, and the table stays in state C.
TEST_F(OpenOrderTest, EmptiedOrderKeepsItsHeaderAndTableStaysOccupied)
{
    add(QStringLiteral("1"), 1, 1, 6.0);
    TFieldsVenditat bill;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    db.dm().SvuotaComanda();
    store->SalvaComanda(bill, 5, stato, false, false);
    EXPECT_EQ(stato, QStringLiteral("C"));
    EXPECT_EQ(count(QStringLiteral("TempVenditat"), bill.PROGRESSIVO), 1);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), bill.PROGRESSIVO), 0);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT NR_COPERTI FROM T_tavolo WHERE ID = 5")).toInt(), 0);
}

// The counterpart of the emptied order: without lines and without a number no header is written,
// and the table keeps state L.
TEST_F(OpenOrderTest, NothingToSaveLeavesTableFree)
{
    TFieldsVenditat bill;
    QString stato;
    store->SalvaComanda(bill, 6, stato, false, false);
    EXPECT_EQ(stato, QStringLiteral("L"));
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT COUNT(*) FROM TempVenditat")).toInt(), 0);
}

// One article with FLAGLT 'S' in the order is enough for state T instead of C, both in the
// returned value and on the table row.
TEST_F(OpenOrderTest, ArticleThatFreesTheTableGivesStateT)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE Tab_arti SET FLAGLT = 'S' WHERE ID = 2"));
    add(QStringLiteral("2"), 1, 1, 4.0);
    TFieldsVenditat bill;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    EXPECT_EQ(stato, QStringLiteral("T"));
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = 5")).toString(),
        QStringLiteral("T"));
}

TEST_F(OpenOrderTest, FailureInTheMiddleOfASaveLeavesThePreviousOrder)
{
    add(QStringLiteral("1"), 1, 3, 6.0);
    TFieldsVenditat bill;
    bill.IMPORTO = 18;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    ASSERT_EQ(bill.PROGRESSIVO, 16);

    // The next save fails at its message row, after the header and the first line.
    db.exec(db.cuvo(),
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON W_Messaggi "
                       "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // Pizza is still in the work table, so this save would write two lines, and the message
    // belongs to the second one, Birra. The trigger therefore fires when part of the new order has
    // already been written.
    add(QStringLiteral("2"), 1, 2, 4.0);
    add(QStringLiteral("20"), 3, 0, 0);
    // A copy carries the new amount, so the bill of the first save keeps its 18 whatever the
    // failed call does to its argument.
    TFieldsVenditat changed = bill;
    changed.IMPORTO = 26;
    EXPECT_ANY_THROW(store->SalvaComanda(changed, 5, stato, false, false));

    // One line, article 1 and amount 18 are the first save's values; a header left from the failed
    // one would show 26, and its lines would count two.
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 16), 1);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE PROGRESSIVO = 16"))
            .toInt(),
        1);
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = 16"))
            .toDouble(),
        18.0);
}

// The order is stored before its table row is written: a row that cannot be written
// leaves the order saved and the waiter told, not a save that seems to have failed.
TEST_F(OpenOrderTest, ATableRowThatCannotBeWrittenIsToldAndTheOrderStaysSaved)
{
    add(QStringLiteral("1"), 1, 3, 6.0);
    // The trigger stops updates of T_tavolo only, so the order's own tables are written as usual
    // and just the last step fails.
    db.exec(db.cuvo(),
        QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON T_tavolo "
                       "BEGIN SELECT RAISE(ABORT, 'tavolo guasto'); END"));
    TFieldsVenditat bill;
    bill.IMPORTO = 18;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    ASSERT_EQ(bill.PROGRESSIVO, 16);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 16), 1);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = 5")).toString(),
        QStringLiteral("L"));
    // Exactly one message is expected, and the assertion guards the reads of the first entry
    // below. It has to name the table and also carry the database's own error text.
    ASSERT_EQ(db.ui.messages.size(), 1);
    EXPECT_TRUE(db.ui.messages.at(0).startsWith(QStringLiteral("0:La comanda del tavolo 5")))
        << db.ui.messages.at(0).toStdString();
    EXPECT_TRUE(db.ui.messages.at(0).contains(QStringLiteral("tavolo guasto")))
        << db.ui.messages.at(0).toStdString();

    // The next save puts the row right.
    db.exec(db.cuvo(), QStringLiteral("DROP TRIGGER guasto"));
    // The bill kept number 16, so this rewrites the same order, and this time the table row
    // follows.
    store->SalvaComanda(bill, 5, stato, false, false);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = 5")).toString(),
        QStringLiteral("C"));
}

TEST_F(OpenOrderTest, TakesOverTheHandheldLinesOfTheTableOnly)
{
    // Writes one handheld row. The variant is put in the first two variant columns on purpose, so
    // a row that has one always has it twice.
    const auto error
        = [&](int tavolo, int articolo, double qta, double fatt, int var1, int msg1, int msg2) {
              db.insert(db.cuvo(), QStringLiteral("T_Errors"),
                  {{"ID_TAVOLO", tavolo}, {"ID_CAMERIERE", 9}, {"ID_ARTICOLO", articolo},
                      {"QUANTITA", qta}, {"NR_FATT_MOLT", fatt}, {"NR_TRANSAZIONE", 77},
                      {"ID_VARIANTE1", var1}, {"ID_VARIANTE2", var1}, {"ID_VARIANTE3", 0},
                      {"ID_VARIANTE4", 0}, {"ID_VARIANTE5", 0}, {"ID_MESSAGGIO1", msg1},
                      {"ID_MESSAGGIO2", msg2}, {"ID_MESSAGGIO3", 0}, {"ID_MESSAGGIO4", 0},
                      {"ID_MESSAGGIO5", 0}});
          };
    // Of the four rows, table 5 should keep two, Pizza and Birra. The row with article 1000
    // disappears without becoming a line, and the row of table 6 must stay where it is.
    error(5, 1, 2, 0.5, 10, 20, 22); // 22 cancels a line: not kept
    error(6, 2, 1, 1, 0, 0, 0);
    error(5, 1000, 1, 1, 0, 0, 0); // not an article: dropped
    error(5, 2, 1, 1, 0, 0, 0);

    TFieldsVenditat bill;
    bool modified = false;
    store->CaricaComandaTavolo(bill, course, 5, modified);
    EXPECT_TRUE(modified);
    // The load itself has numbered and stored the order, as no save was made; the waiter, 9, comes
    // from the handheld rows.
    EXPECT_EQ(bill.PROGRESSIVO, 16);
    EXPECT_EQ(bill.OPERATORE, 9);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 16), 2);
    // Lines taken over from the handheld are marked 'S' in this column, here both of them.
    EXPECT_EQ(
        one(db.cuvo(),
            QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE FL_RECORDESPORTATO = 'S'"))
            .toInt(),
        2);
    // NR_FATT_MOLT 0.5 acts on the prices and not on the quantity: two pizzas stay two, at 3.00
    // each, half of the 6.00 used elsewhere for Pizza.
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT PREZZOUNITARIO FROM TempVenditad WHERE RIGA = 1"))
            .toDouble(),
        3.0);
    EXPECT_EQ(
        one(db.cuvo(), QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE RIGA = 2")).toInt(),
        2);
    EXPECT_EQ(count(QStringLiteral("W_Varianti"), 16), 1); // the repeated variant once
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT PREZZO FROM W_Varianti")).toDouble(), 0.5);
    // Message 20 is kept and 22 is left out, so one row remains of the two messages sent.
    EXPECT_EQ(count(QStringLiteral("W_Messaggi"), 16), 1);
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT ID_TAVOLO FROM T_Errors")).toInt(), 6);
    // Only table 6's row is left, so the row with article 1000 was deleted as well and will not
    // come back at the next opening.
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 1);
    // The dishes taken off T_Errors are on the table before any save: a station that
    // dies now, or takes them without a save to follow, leaves no order of no table.
    EXPECT_EQ(one(db.cuvo(),
                  QStringLiteral("SELECT NR_OP_PROGRESSIVO || ' ' || FL_STATO FROM T_tavolo "
                                 "WHERE ID = 5"))
                  .toString()
                  .toStdString(),
        "16 C");
    // Work table: Pizza with its variant and message, then Birra.
    const QStringList w = work();
    // The indexes below need four rows: two articles, one variant and one message.
    ASSERT_EQ(w.size(), 4);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("1:1:2:")));
    EXPECT_EQ(w[1], QStringLiteral("2:10:0:1")); // 0.50 each for 2 pizzas
    EXPECT_TRUE(w[2].startsWith(QStringLiteral("3:20:")));
    EXPECT_TRUE(w[3].startsWith(QStringLiteral("1:2:1:")));

    // Table 6 is left alone by table 5's load, and a load without rows changes nothing.
    bool again = false;
    // With T_Errors empty for this table, the load reads order 16 back and reports no change, so
    // nothing is taken over twice.
    store->CaricaComandaTavolo(bill, course, 5, again);
    EXPECT_FALSE(again);
}

// A handheld line for a table joined to another lands on the main table (as the import
// writes it): opening the main table takes it over too, in the order the lines came.
TEST_F(OpenOrderTest, TakesOverTheHandheldLinesOfTheTablesJoinedToIt)
{
    // Table 6 becomes part of table 5: state U, with the main table's number in ID_TAVOLO_UNIONE.
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'U', ID_TAVOLO_UNIONE = 5 WHERE ID = 6"));
    // The tables alternate 6, 5, 6 so that the order of arrival can be told from grouping by
    // table: arrival gives articles 2, 1, 3, while reading table 5 first would give 1, 2, 3.
    for (const auto &[tavolo, articolo] : {std::pair {6, 2}, std::pair {5, 1}, std::pair {6, 3}})
        db.insert(db.cuvo(), QStringLiteral("T_Errors"),
            {{"ID_TAVOLO", tavolo}, {"ID_CAMERIERE", 9}, {"ID_ARTICOLO", articolo}, {"QUANTITA", 1},
                {"NR_FATT_MOLT", 1}});
    TFieldsVenditat bill;
    bool modified = false;
    store->CaricaComandaTavolo(bill, course, 5, modified);
    EXPECT_TRUE(modified);
    QStringList articoli;
    QSqlQuery q = db.cuvo().exec(
        QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE PROGRESSIVO = %1 ORDER BY RIGA")
            .arg(bill.PROGRESSIVO));
    while (q.next())
        articoli << q.value(QStringLiteral("ARTICOLO")).toString();
    EXPECT_EQ(articoli, (QStringList {"2", "1", "3"}));
    // The rows of the joined table are removed too, not just those of the table that was opened.
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
}

// T_Errors keeps for good the lines of no table: opening a table reads its own lines, in
// their order, through an index, not the whole history nor a sort of it.
TEST_F(OpenOrderTest, HandheldLinesOfATableAreReadThroughTheIndex)
{
    QSqlQuery q = db.cuvo().exec(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT * FROM T_Errors WHERE ID_TAVOLO = 5 ORDER BY AUTOINC"));
    QStringList plan;
    while (q.next())
        plan << q.value(QStringLiteral("detail")).toString();
    ASSERT_FALSE(plan.isEmpty());
    const std::string text = plan.join('\n').toStdString();
    // In SQLite's plan a step starting with SCAN walks a whole table or index, and TEMP B-TREE
    // means that rows are sorted separately. Either one would make opening a table slower as the
    // history grows.
    for (const QString &step : plan) {
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << text;
        EXPECT_FALSE(step.contains(QLatin1String("TEMP B-TREE"))) << text;
    }
    EXPECT_TRUE(plan.join('\n').contains(QLatin1String("USING INDEX"))) << text;
}

// Tables 1000 and 999 stand on the two sides of the limit. With 42 configured the first gets that
// waiter and the second still gets 0.
TEST_F(OpenOrderTest, NoWaiterForHighTablesUnlessConfigured)
{
    TFieldsVenditat bill;
    bool modified = false;
    store->CaricaComandaTavolo(bill, course, 1000, modified);
    EXPECT_EQ(bill.OPERATORE, 0);
    cameriere1000 = 42;
    // The same bill is loaded again after the setting changed, which shows that the waiter is
    // asked for at each load and written over the old value.
    store->CaricaComandaTavolo(bill, course, 1000, modified);
    EXPECT_EQ(bill.OPERATORE, 42);
    TFieldsVenditat low;
    store->CaricaComandaTavolo(low, course, 999, modified);
    EXPECT_EQ(low.OPERATORE, 0);
    EXPECT_TRUE(work().isEmpty());
}

// Parking reopens a closed sale as the table's order. The customer had 5.00 and paid 10.00 of the
// sale by badge, so the balance must become 15.00 and stay there.
TEST_F(OpenOrderTest, ParkingGivesTheBadgeBackOnce)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE Cliente SET RAPPCONVENZIONATO = 'C' WHERE ID = 1"));
    db.insert(
        db.cuvo(), QStringLiteral("Tab_cli"), {{"ID", 50}, {"LIQUIDITA", 5.0}, {"RAPPORTO", "N"}});
    const QDateTime printed = SystemClock::now().addSecs(-60);
    // The closed sale has an amount, a badge payment and a discount, so the test can tell which of
    // them reach the open order.
    db.insert(db.cuvo(), QStringLiteral("Venditat"),
        {{"PROGRESSIVO", 30}, {"FRAZIONAMENTO", 1}, {"IMPORTO", 20.0}, {"IMPBADGE", 10.0},
            {"CLIENTEBADGE", 50}, {"TIPODOCUMENTO", "RI"}, {"DATAEMISSIONEDOC", printed},
            {"DOCUMENTOSTAMPATO", "S"}, {"SCONTO", 5.0}});
    add(QStringLiteral("1"), 1, 2, 6.0);
    TFieldsVenditat bill;
    // Number and document type match the closed sale, and the last argument of the save asks for
    // parking.
    bill.PROGRESSIVO = 30;
    bill.TIPODOCUMENTO = QStringLiteral("RI");
    bill.OPERATORE = 3;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, true);

    EXPECT_EQ(bill.PROGRESSIVO, 30);
    // The 20.00 comes from the closed sale: the bill passed in was given no amount, and the lines
    // add up to 12.00.
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = 30"))
            .toDouble(),
        20.0);
    // The discount of 5.00 is not carried over; the column is NULL in the open order.
    EXPECT_TRUE(
        one(db.cuvo(), QStringLiteral("SELECT SCONTO FROM TempVenditat WHERE PROGRESSIVO = 30"))
            .isNull());
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), 30), 1);
    // The closed sale's row stays in place beside the open order that has its number.
    EXPECT_EQ(count(QStringLiteral("Venditat"), 30), 1);
    EXPECT_TRUE(store->IsDocumentoStampato(30));
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 50")).toDouble(),
        15.0);

    // Loading and saving the parked order again does not give it back a second time.
    TFieldsVenditat loaded;
    bool modified = false;
    store->CaricaComandaTavolo(loaded, course, 5, modified);
    EXPECT_EQ(loaded.PROGRESSIVO, 30);
    // The badge amount is still on the reloaded order, so the next save sees 10.00 again and must
    // know that it was already given back; a second refund would make the balance 25.00.
    EXPECT_DOUBLE_EQ(double(loaded.IMPBADGE), 10.0);
    store->SalvaComanda(loaded, 5, stato, false, false);
    store->CaricaComandaTavolo(loaded, course, 5, modified);
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), QStringLiteral("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 50")).toDouble(),
        15.0);
}

// The points of a parked sale are taken off the balance again, and only once, however often the
// order is reloaded and saved.
TEST_F(OpenOrderTest, ParkingGivesThePointsBackOnce)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE Tab_arti SET PUNTI = 3 WHERE ID = 1"));
    db.insert(db.cuvo(), QStringLiteral("Tab_cli"),
        {{"ID", 50}, {"RAPP_PUNTI_EURO", 0.1}, {"SALDOPUNTI", 100.0}});
    // The net amount, 23.00, is deliberately not the total of the lines, 12.00, so the points per
    // euro must come from the sale's row.
    db.insert(db.cuvo(), QStringLiteral("Venditat"),
        {{"PROGRESSIVO", 30}, {"FRAZIONAMENTO", 1}, {"IMPORTONETTO", 23.0}, {"CLIENTEBADGE", 50},
            {"TIPODOCUMENTO", "RI"}, {"DATAEMISSIONEDOC", SystemClock::now()},
            {"DOCUMENTOSTAMPATO", "S"}});
    const auto saldo = [&] {
        return one(db.cuvo(), QStringLiteral("SELECT SALDOPUNTI FROM Tab_cli WHERE ID = 50"))
            .toDouble();
    };
    // Called directly because the shared helper has no parameter for points.
    db.dm().AggiungiElemento({.code = QStringLiteral("1"),
                                 .kind = 1,
                                 .quantity = 2,
                                 .price = 6.0,
                                 .vat = 10,
                                 .points = 3,
                                 .orderTime = SystemClock::now(),
                                 .waiter = 7},
        course);
    TFieldsVenditat bill;
    bill.PROGRESSIVO = 30;
    bill.TIPODOCUMENTO = QStringLiteral("RI");
    QString stato;

    // Without points management nothing is given back.
    store->SalvaComanda(bill, 5, stato, false, true);
    EXPECT_DOUBLE_EQ(saldo(), 100.0);

    // With it, parking gives back the earned 2 x 3 + 23 x 0.1 -> 8 points, once.
    db.settings.gestionePunti = true;
    store->SalvaComanda(bill, 5, stato, false, true);
    EXPECT_DOUBLE_EQ(saldo(), 92.0);
    // Two rounds, because the balance has to hold both after the first reload and after an order
    // that was itself saved from a reload. Taking the 8 points off each time would give 84 and
    // then 76.
    for (int reload = 0; reload < 2; ++reload) {
        TFieldsVenditat loaded;
        bool modified = false;
        store->CaricaComandaTavolo(loaded, course, 5, modified);
        EXPECT_EQ(loaded.PROGRESSIVO, 30);
        EXPECT_DOUBLE_EQ(loaded.PUNTI_GUADAGNATI, 8.0);
        EXPECT_DOUBLE_EQ(loaded.PUNTI_SPESI, 0.0);
        store->SalvaComanda(loaded, 5, stato, false, false);
        EXPECT_DOUBLE_EQ(saldo(), 92.0) << "reload " << reload;
    }
}

TEST_F(OpenOrderTest, ParkingAnUnknownSaleFailsAndKeepsTheOpenOrder)
{
    add(QStringLiteral("1"), 1, 1, 6.0);
    TFieldsVenditat bill;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    bill.TIPODOCUMENTO = QStringLiteral("RI");
    // Order 16 exists only as an open order and there is no closed sale with that number, so
    // parking it as RI is refused with an exception, and its line must survive.
    EXPECT_THROW(store->SalvaComanda(bill, 5, stato, false, true), ESalvaComanda);
    EXPECT_EQ(count(QStringLiteral("TempVenditad"), bill.PROGRESSIVO), 1);
}

// Type CP needs no closed sale: none is inserted here, yet the save with the parking argument
// succeeds, unlike type RI in the test above.
TEST_F(OpenOrderTest, PrintedTestBillIsSavedAsAnOpenOrder)
{
    add(QStringLiteral("1"), 1, 1, 6.0);
    TFieldsVenditat bill;
    bill.TIPODOCUMENTO = QStringLiteral("CP");
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, true);
    EXPECT_TRUE(store->IsDocumentoStampato(bill.PROGRESSIVO));
    EXPECT_TRUE(store->IsDigitataAMano(bill.PROGRESSIVO));
}

TEST_F(OpenOrderTest, DeleteRemovesTheWholeOpenOrder)
{
    add(QStringLiteral("1"), 1, 1, 6.0);
    add(QStringLiteral("10"), 2, 0, 1.0);
    add(QStringLiteral("20"), 3, 0, 0);
    TFieldsVenditat bill;
    QString stato;
    store->SalvaComanda(bill, 5, stato, false, false);
    // The message of a sale closed under the same number is not the open order's.
    db.insert(db.cuvo(), QStringLiteral("W_Messaggi"),
        {{"PROGRESSIVO", bill.PROGRESSIVO}, {"FRAZIONAMENTO", 1}, {"RIGA", 1},
            {"ID_MESSAGGIO", 21}});
    bool aperta = false;
    // The return value speaks of a closed sale and the second argument of an open order. The extra
    // message row alone does not make a closed sale.
    EXPECT_FALSE(store->EsisteOperazione(bill.PROGRESSIVO, aperta));
    EXPECT_TRUE(aperta);
    // Sums up the four tables in one string, so a failed comparison shows at once which of them
    // differs.
    const auto rows = [&] {
        QStringList out;
        for (const char *table : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"})
            out << QStringLiteral("%1=%2")
                       .arg(QLatin1String(table))
                       .arg(count(QLatin1String(table), bill.PROGRESSIVO));
        return out.join(QLatin1Char(' '));
    };
    ASSERT_EQ(rows(), QStringLiteral("TempVenditat=1 TempVenditad=1 W_Varianti=1 W_Messaggi=2"));

    // Inside a caller's transaction the deletion joins it: rolled back, the order stays.
    db.cuvo().startTransaction();
    store->EliminaComandaAperta(bill.PROGRESSIVO);
    // The caller's transaction must still be open after the deletion; a commit inside would make
    // the rollback useless.
    EXPECT_TRUE(db.cuvo().inTransaction());
    db.cuvo().rollback();
    EXPECT_EQ(rows(), QStringLiteral("TempVenditat=1 TempVenditad=1 W_Varianti=1 W_Messaggi=2"));

    // On its own it commits its own transaction.
    store->EliminaComandaAperta(bill.PROGRESSIVO);
    EXPECT_FALSE(db.cuvo().inTransaction());
    EXPECT_EQ(rows(), QStringLiteral("TempVenditat=0 TempVenditad=0 W_Varianti=0 W_Messaggi=1"));
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT FRAZIONAMENTO FROM W_Messaggi")).toInt(), 1);
    // The variable still holds true from the earlier call, so this also checks that the method
    // writes it when there is no order.
    store->EsisteOperazione(bill.PROGRESSIVO, aperta);
    EXPECT_FALSE(aperta);
}

} // namespace

#include "FieldKind.h"
#include "MemTable.h"
#include "UApplication.h"

namespace {

// Adds an in-memory bill to the base fixture, the dataset from which a split order is filled into
// the work table.
class SplitFillTest : public OpenOrderTest {
protected:
    void SetUp() override
    {
        OpenOrderTest::SetUp();
        for (const char *f : {"ID", "NR_CATEGORIA", "ID_PADRE", "CT_CAMERIERE"})
            parte.addField(QLatin1String(f), FieldKind::Long);
        parte.addField(QStringLiteral("CT_ELEMENTO"), FieldKind::Alpha, 10);
        parte.addField(QStringLiteral("DD_DESCRIZIONE"), FieldKind::Alpha, 60);
        for (const char *f : {"NR_QTA", "IM_PREZZO", "PC_IVA"})
            parte.addField(QLatin1String(f), FieldKind::Number);
        parte.open();
        // Pizza x2 at 6.00 with a variant at 1.00, and Birra x1 at 4.00. The last argument is the
        // parent: an article names its own ID, the variant names Pizza's.
        row(1, 1, "1", 2, 6.0, 1);
        row(2, 2, "10", 2, 1.0, 1);
        row(3, 1, "2", 1, 4.0, 3);
    }
    // Appends one bill row; VAT 10% and waiter 7 are the same for all of them, since the split
    // tests do not vary them.
    void row(int id, int kind, const char *code, double qta, double prezzo, int padre)
    {
        parte.append();
        parte.setValue(QStringLiteral("ID"), id);
        parte.setValue(QStringLiteral("NR_CATEGORIA"), kind);
        parte.setValue(QStringLiteral("CT_ELEMENTO"), QLatin1String(code));
        parte.setValue(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("x"));
        parte.setValue(QStringLiteral("NR_QTA"), qta);
        parte.setValue(QStringLiteral("IM_PREZZO"), prezzo);
        parte.setValue(QStringLiteral("ID_PADRE"), padre);
        parte.setValue(QStringLiteral("PC_IVA"), 10.0);
        parte.setValue(QStringLiteral("CT_CAMERIERE"), 7);
        parte.post();
    }
    MemTable parte;
};

TEST_F(SplitFillTest, DividesQuantitiesAndVariantPrices)
{
    store->contiDivisiGenerico = [] { return false; };
    add(QStringLiteral("3"), 1, 1, 1.5); // emptied first
    store->InsertComandaDivisa(&parte, 3, 0);
    const QStringList w = work();
    ASSERT_EQ(w.size(), 3);
    // Three ways: 2 / 3 pizzas keep the full unit price of 6. Only the start of the quantity is
    // compared, as the fraction does not end.
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("1:1:0.666")));
    EXPECT_TRUE(w[0].endsWith(QStringLiteral(":6")));
    // The variant has no quantity of its own in the work table, so its amount is divided instead:
    // 2 x 1.00 / 3, rounded to 0.67.
    EXPECT_EQ(w[1], QStringLiteral("2:10:0:0.67"));
    EXPECT_TRUE(w[2].startsWith(QStringLiteral("1:2:0.333")));

    // A divisor of 0 means no division: quantities come through whole, and the variant shows its
    // full 2 x 1.00.
    store->InsertComandaDivisa(&parte, 0, 0);
    EXPECT_EQ(work(),
        (QStringList {
            QStringLiteral("1:1:2:6"), QStringLiteral("2:10:0:2"), QStringLiteral("1:2:1:4")}));
}

// With the generic split the dishes are listed with halved quantities at price 0, and a single row
// of the configured meal article carries the amount, 12.50, so nothing is charged twice.
TEST_F(SplitFillTest, GenericSplitPutsTheAmountOnOneMealRow)
{
    store->contiDivisiGenerico = [] { return true; };
    store->codArticoloPastoGenerico = [] { return 3; };
    store->InsertComandaDivisa(&parte, 2, 12.5);
    const QStringList w = work();
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0], QStringLiteral("1:1:1:0"));
    EXPECT_EQ(w[1], QStringLiteral("2:10:0:0"));
    EXPECT_EQ(w[2], QStringLiteral("1:2:0.5:0"));
    EXPECT_EQ(w[3], QStringLiteral("1:3:1:12.5"));
    // The meal row is its own parent, hence a line in its own right and not an addition to Birra
    // above it.
    EXPECT_EQ(
        one(db.temp(),
            QStringLiteral("SELECT NR_PROGR_PADRE FROM M_COMANDA_TOUCH WHERE NR_PROGRESSIVO = 4"))
            .toInt(),
        4);
}

// A null dataset raises an exception instead of being taken for an empty bill.
TEST_F(SplitFillTest, NoDatasetIsRefused)
{
    EXPECT_THROW(store->InsertComandaDivisa(nullptr, 2, 0), std::runtime_error);
}

} // namespace
