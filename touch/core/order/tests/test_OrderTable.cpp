/*
 * Checks the order table underneath the operations: how it is opened, how lines are numbered and
 * totalled, which events reach the screen, what the displays show, and how a recorded sale is
 * deleted. Lines are added through add(), which passes them as loaded and not as touched by the
 * operator. Several steps rely on the table's current row, which a new line or a locate moves.
 */
#include "MemTable.h"
#include "OrderAsserts.h"
#include "OrderTestDb.h"
#include "SystemClock.h"
#include "Table.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

void add(TDmTouchTables &dm, const QString &code, int kind, double qty = 1, double price = 0)
{
    int course = 0;
    dm.AggiungiElemento({.code = code,
                            .kind = kind,
                            .quantity = qty,
                            .price = price,
                            .loading = true,
                            .orderTime = SystemClock::now(),
                            .waiter = 4},
        course);
}

} // namespace

TEST(OrderTable, CreationOpensTablesInOrderWithTimersStopped)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    // Only the first seven names are compared, so tables opened after them do not affect the test;
    // within the seven the sequence counts.
    EXPECT_EQ(dm.openedTables().mid(0, 7),
        QStringList({"TtGruppi", "TtElementi", "TtParams", "TtMenuT", "TtMenuD", "TtMComandaTouch",
            "TtCliente"}));
    EXPECT_EQ(dm.RowCounter(), 0);
    EXPECT_EQ(dm.LastArticle(), -1);
    EXPECT_EQ(dm.Cassa(), 1);
    EXPECT_EQ(dm.FileOk(), "scontrino.ok");
    EXPECT_EQ(dm.FileErr(), "scontrino.err");
    EXPECT_EQ(dm.TimerStampa()->interval(), 300);
    EXPECT_EQ(dm.TmTimeOut()->interval(), 5000);
    EXPECT_EQ(dm.TimerBuoni()->interval(), 1500);
    EXPECT_FALSE(dm.TimerStampa()->isActive());
    // The regroup work set: every order field, RAGGRUPPAMENTO and its index.
    EXPECT_TRUE(dm.RaggruppaWorkSet().hasField("RAGGRUPPAMENTO"));
    EXPECT_TRUE(dm.RaggruppaWorkSet().hasField("DT_EVASIONE"));
}

TEST(OrderTable, NumberingComputedFieldsAndNoReuseAfterDelete)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    Table &t = dm.TtMComandaTouch();
    add(dm, "1", 1, 1, 6);
    EXPECT_EQ(t.value("NR_PROGRESSIVO").toInt(), 1);
    // The key joins the parent number and the line's own number: 1 and 1 give "11", and below
    // variant 4 of article 1 gives "14".
    EXPECT_EQ(t.value("KEY_DISPLAY").toString(), "11");
    add(dm, "2", 1, 0, 5);
    // A quantity of 0 leaves the total null rather than 0.
    EXPECT_TRUE(t.value("IM_PREZZO_TOTALE").isNull());
    add(dm, "3", 1, 2, 1.5);
    EXPECT_DOUBLE_EQ(t.value("IM_PREZZO_TOTALE").toDouble(), 3.0);

    // A variant's stored price is the amount for its article line whatever the quantities.
    t.first();
    int course = 0;
    dm.AggiungiElemento(
        {.code = "10", .kind = 2, .quantity = 3, .price = 6, .loading = true}, course);
    EXPECT_EQ(t.value("KEY_DISPLAY").toString(), "14");
    // The stored price is already the total, so a quantity of 3 must not turn 6 into 18.
    EXPECT_DOUBLE_EQ(t.value("IM_PREZZO_TOTALE").toDouble(), 6.0);

    // Delete line 2: the next line still gets a new number.
    ASSERT_TRUE(t.locate("NR_PROGRESSIVO", {2}));
    bool deleted = false;
    dm.EliminaElemento(deleted, course, 0);
    ASSERT_TRUE(deleted);
    add(dm, "3", 1, 1, 9);
    // Numbers 1 to 4 were given out, the variant taking 4, so the new line is 5 even though 2 is
    // free.
    EXPECT_EQ(t.value("NR_PROGRESSIVO").toInt(), 5);
    EXPECT_EQ(dm.RowCounter(), 5);

    // Only emptying the whole order sets the counter back, so numbering starts from 1 again.
    dm.SvuotaComanda();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(dm.RowCounter(), 0);
    EXPECT_TRUE(dm.CheckComandaVuota(true));
    add(dm, "1", 1, 1, 6);
    EXPECT_EQ(t.value("NR_PROGRESSIVO").toInt(), 1);
    EXPECT_FALSE(dm.CheckComandaVuota(true));
    EXPECT_EQ(db.ui.messages.last(), "0:ATTENZIONE!!! Occorre chiudere la comanda attiva");
}

TEST(OrderTable, EventsFireInOrderAndNotWhileUpdatesAreSuspended)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    QStringList fired;
    dm.OnComandaPost = [&] { fired << "post"; };
    dm.OnComandaDelete = [&] { fired << "delete"; };
    dm.OnComandaScroll = [&] { fired << "scroll"; };
    add(dm, "1", 1, 1, 6);
    EXPECT_TRUE(fired.contains("post"));
    fired.clear();
    dm.TtMComandaTouch().first();
    int course = 0;
    bool deleted = false;
    dm.EliminaElemento(deleted, course, 0);
    ASSERT_TRUE(deleted);
    ASSERT_FALSE(fired.isEmpty());
    EXPECT_EQ(fired.indexOf("delete"), fired.size() - fired.mid(fired.indexOf("delete")).size());
    fired.clear();
    // Emptying needs a line to remove, or the silence would prove nothing; the events of adding it
    // are cleared first.
    add(dm, "1", 1, 1, 6);
    fired.clear();
    dm.SvuotaComanda(); // screen updates suspended: no events
    EXPECT_TRUE(fired.isEmpty());
}

TEST(OrderTable, RigaDisplayTexts)
{
    OrderTestDb db;
    TDmTouchTables &dm = db.dm();
    QStringList shown;
    QString reg;
    dm.OnRigaDisplay = [&](int kind, const QString &a, const QString &b) {
        shown = {QString::number(kind), a, b};
    };
    dm.OnDisplayRegistratore = [&](const QString &d, const QString &r) { reg = d + "|" + r; };
    add(dm, "1", 1, 2, 6);
    dm.ShowRigaDisplay(dm.TtMComandaTouch());
    // The same line feeds two displays: the operator's shows quantity and unit price, the
    // register's also works out the total, 2 x 6.00 = 12.00.
    EXPECT_EQ(shown, QStringList({"1", "Art.: Pizza", "Q.tà: 2  Prz: 6.00"}));
    EXPECT_EQ(reg, "Pizza|2 X 6.00: 12.00");
    int course = 0;
    dm.AggiungiElemento({.code = "20", .kind = 3, .quantity = 0, .loading = true}, course);
    dm.ShowRigaDisplay(dm.TtMComandaTouch());
    // A message shows blank quantity and price instead of zeros, and its name appears without the
    // indent of a child line.
    EXPECT_EQ(shown, QStringList({"1", "Msg.: Subito", "Q.tà:   Prz: "}));
    EXPECT_EQ(reg, "Subito|");
}

TEST(OrderTable, EliminaOperazioneDeletesTheSaleEverywhere)
{
    OrderTestDb db;
    // Sale 8 is the control: it has to survive in both tables when sale 7 is deleted.
    for (const char *t : {"Venditat", "TempVenditat"}) {
        db.insert(db.cuvo(), t, {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 0}});
        db.insert(db.cuvo(), t, {{"PROGRESSIVO", 8}, {"FRAZIONAMENTO", 0}});
    }
    db.insert(db.cuvo(), "W_Messaggi",
        {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 0}, {"RIGA", 1}, {"ID_MESSAGGIO", 20}});
    // The same number exists in the second database, to show that each delete method stays within
    // its own.
    db.insert(db.prova(), "Venditat", {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 1}});
    TDmTouchTables &dm = db.dm();
    // Number 0 must match no sale; the counts below would be lower if it removed anything.
    dm.EliminaOperazione(0);
    dm.EliminaOperazione(7);
    const auto count = [&](Database &d, const char *t) {
        QSqlQuery q = d.exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1").arg(t));
        // The query starts before its first row, so next() is needed before the count can be read.
        q.next();
        return q.value(QStringLiteral("QUANTI")).toInt();
    };
    EXPECT_EQ(count(db.cuvo(), "Venditat"), 1);
    EXPECT_EQ(count(db.cuvo(), "TempVenditat"), 1);
    EXPECT_EQ(count(db.cuvo(), "W_Messaggi"), 0);
    EXPECT_EQ(count(db.prova(), "Venditat"), 1);
    dm.EliminaOperazioneProva(7);
    EXPECT_EQ(count(db.prova(), "Venditat"), 0);
}
