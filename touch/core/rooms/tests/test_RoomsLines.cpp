/*
 * Checks how order lines move between orders: one line through UnisciRigaComanda, renumbering
 * through RinumeraRigheComanda, and whole moves between tables through SpostaComanda. A moved line
 * is summed into an equal line of the destination or becomes a new line there, and its variants
 * and messages must stay with the right line number. The tests read this back through righe, as
 * line, article and quantity, and figli, as V or M, line and code. The larger moves share the room
 * built by salaSpostamento and also check totals, table states, covers and parked handheld lines.
 */
#include "DbError.h"
#include "RoomsTestDb.h"
#include "TableErrors.h"

#include <QSqlQuery>

namespace {

// Moves part or all of one line of order 100 into order 200, taking it off the source.
void sposta(RoomsTestDb &db, int riga, double qta)
{
    // UnisciRigaComanda wants the line's own data passed in, so it is read from the source first.
    // The line must exist exactly once, or there would be nothing to split below.
    const QStringList r
        = db.rows(QStringLiteral("SELECT FL_RECORDESPORTATO, DESCRIZIONE, PREZZOUNITARIO, "
                                 "NR_TRANSAZIONE, ARTICOLO FROM TempVenditad "
                                 "WHERE PROGRESSIVO = 100 AND RIGA = :R"),
            {{"R", riga}});
    ASSERT_EQ(r.size(), 1);
    const QStringList f = r.first().split(QLatin1Char('|'));
    // A null transaction number reads back as - and is passed as 0. The call names the destination
    // first, order 200 and fraction 0, and the source last: line, fraction 0 and order 100.
    db.rooms->UnisciRigaComanda(200, 0, true, f[0], f[1], f[2].toDouble(), qta,
        f[3] == QLatin1String("-") ? 0 : f[3].toDouble(), f[4].toInt(), riga, 0, 100);
}

} // namespace

TEST(RoomsLines, MovingPartOrAllOfALine)
{
    struct Case {
        double qta;
        QStringList sorgente, figliSorgente;
    };
    // Moving 2 of 5 leaves 3 behind with the children still on the line; moving all 5 removes the
    // line and its children.
    const Case cases[] = {
        {2, {"1|1|3"}, {"V|1|10", "V|1|11", "M|1|20"}},
        {5, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.qta);
        RoomsTestDb db;
        db.riga(100, 1, 1, 5, 6.0, {10, 11}, {20});
        db.riga(200, 1, 2, 1, 4.0);
        db.riga(200, 2, 1, 1, 6.0, {11, 10}, {20});
        sposta(db, 1, c.qta);
        EXPECT_EQ(db.righe(100), c.sorgente);
        EXPECT_EQ(db.figli(100), c.figliSorgente);
        EXPECT_EQ(db.righe(200), QStringList({"1|2|1", QStringLiteral("2|1|%1").arg(1 + c.qta)}));
    }
}

TEST(RoomsLines, LinesThatDifferBecomeNewLines)
{
    // Destination line 1 of article 1 with variant 10 and message 20; what makes a
    // source line of article 1 a line of its own.
    struct Case {
        const char *nome;
        QList<int> varianti, messaggi;
        QString sqlPrima;
        bool nuova;
    };
    // The three price cases set just the flag and leave the amounts equal, so the flag by itself
    // keeps lines apart, whichever of the two lines carries it.
    const Case cases[] = {
        {"uguale", {10}, {20}, {}, false},
        {"altra variante", {12}, {20}, {}, true},
        {"variante in piu", {10, 12}, {20}, {}, true},
        {"altro messaggio", {10}, {21}, {}, true},
        {"senza messaggio", {10}, {}, {}, true},
        {"articolo modificabile", {10}, {20},
            "UPDATE Tab_arti SET FL_MODIFICABILE = 'S' WHERE ID = 1", true},
        {"variante modificabile", {10}, {20},
            "UPDATE T_varianti SET FL_MODIFICABILE = 'S' WHERE ID = 10", true},
        {"prezzo variante cambiato", {10}, {20},
            "UPDATE W_Varianti SET FL_PREZZOVARIATO = 'S' WHERE PROGRESSIVO = 200", true},
        {"prezzo riga sorgente", {10}, {20},
            "UPDATE TempVenditad SET FL_PREZZOVARIATO = 'S' WHERE PROGRESSIVO = 100", true},
        {"prezzo riga destinazione", {10}, {20},
            "UPDATE TempVenditad SET FL_PREZZOVARIATO = 'S' WHERE PROGRESSIVO = 200", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        RoomsTestDb db;
        db.riga(100, 1, 1, 2, 6.0, c.varianti, c.messaggi);
        db.riga(200, 1, 1, 1, 6.0, {10}, {20});
        // Runs after both lines are written, because several of the statements change rows of
        // orders 100 and 200.
        if (!c.sqlPrima.isEmpty())
            db.exec(db.cuvo(), c.sqlPrima);
        sposta(db, 1, 2);
        EXPECT_EQ(
            db.righe(200), c.nuova ? QStringList({"1|1|1", "2|1|2"}) : QStringList({"1|1|3"}));
        if (c.nuova) {
            QStringList attesi = {QStringLiteral("V|1|10")};
            for (int v : c.varianti)
                attesi << QStringLiteral("V|2|%1").arg(v);
            attesi << QStringLiteral("M|1|20");
            for (int m : c.messaggi)
                attesi << QStringLiteral("M|2|%1").arg(m);
            EXPECT_EQ(db.figli(200), attesi);
        }
    }
}

TEST(RoomsLines, RenumberingKeepsChildrenWithTheirLine)
{
    RoomsTestDb db;
    db.riga(100, 1, 1, 1, 6.0, {10});
    db.riga(100, 3, 2, 1, 4.0, {}, {20});
    db.riga(100, 7, 3, 1, 1.5, {11, 12}, {21});
    db.riga(101, 5, 3, 1, 1.5, {10});
    db.rooms->RinumeraRigheComanda(100, 0);
    EXPECT_EQ(db.righe(100), QStringList({"1|1|1", "2|2|1", "3|3|1"}));
    EXPECT_EQ(db.figli(100), QStringList({"V|1|10", "V|3|11", "V|3|12", "M|2|20", "M|3|21"}));
    EXPECT_EQ(db.righe(101), QStringList({"5|3|1"}));
}

namespace {

// Table 1 (order 100, waiter 7): lines 1 Pizza x2 with variant 10, 2 Birra x1, 3 Acqua
// (covers) x2; table 2 free, table 3 with order 300 (Pizza x1 with variant 10).
void salaSpostamento(RoomsTestDb &db)
{
    db.tavolo(1, 1, 4, QStringLiteral("C"), 100);
    db.tavolo(2, 1, 4);
    db.tavolo(3, 1, 4, QStringLiteral("C"), 300);
    db.testata(100, 1,
        {{"OPERATORE", 7}, {"DATAINSERIMENTO", QDateTime(QDate(2024, 5, 6), QTime(20, 0))}});
    db.riga(100, 1, 1, 2, 6.0, {10});
    db.riga(100, 2, 2, 1, 4.0);
    db.riga(100, 3, 3, 2, 1.5);
    db.testata(300, 3);
    db.riga(300, 1, 1, 1, 6.0, {10});
}

} // namespace

TEST(RoomsLines, MovingEverythingToAFreeTableHandsOverTheOrder)
{
    RoomsTestDb db;
    salaSpostamento(db);
    // Each pair is a line and the quantity to move; here they cover the whole order. No new order
    // is opened: order 100 itself changes table and keeps its waiter, its entry time and its total
    // of 2*6 + 4 + 2*1.5 = 19.
    db.rooms->SpostaComanda(1, 2, {{1, 2}, {2, 1}, {3, 2}});
    EXPECT_EQ(db.tavoloRow(1), QStringLiteral("L|-|-|-|-"));
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("C|-|-|100|2"));
    EXPECT_EQ(
        db.rows(QStringLiteral("SELECT PROGRESSIVO, OPERATORE, CASSA, LISTINO, TIPOCONTO, IMPORTO "
                               "FROM TempVenditat WHERE NTAVOLO = 2")),
        QStringList({"100|7|1|900|NO|19"}));
    EXPECT_EQ(db.righe(100), QStringList({"1|1|2", "2|2|1", "3|3|2"}));
    EXPECT_EQ(db.figli(100), QStringList({"V|1|10"}));
    EXPECT_EQ(
        db.rooms->GetDataInserimentoComanda(0, 100), QDateTime(QDate(2024, 5, 6), QTime(20, 0)));
}

TEST(RoomsLines, MovingSomeLinesToAFreeTableOpensANewOrder)
{
    RoomsTestDb db;
    salaSpostamento(db);
    // The lines are asked for as 2, 1 but arrive in the order they had at the source, Pizza first.
    db.rooms->SpostaComanda(1, 2, {{2, 1}, {1, 1}});
    int op = 0, fraz = 0;
    db.rooms->GetOperazioneTavolo(2, op, fraz);
    // The new order's number is not known beforehand, so it is read from table 2; without a valid
    // one the checks below would mean nothing.
    ASSERT_GT(op, 0);
    EXPECT_NE(op, 100);
    EXPECT_EQ(db.righe(op), QStringList({"1|1|1", "2|2|1"}));
    EXPECT_EQ(db.figli(op), QStringList({"V|1|10"}));
    // One Pizza and one Birra make 6 + 4 = 10. The new header has no waiter, unlike the order it
    // was taken from.
    EXPECT_EQ(db.rows(QStringLiteral(
                          "SELECT NTAVOLO, OPERATORE, CASSA, LISTINO, IMPORTO FROM TempVenditat "
                          "WHERE PROGRESSIVO = :OP"),
                  {{"OP", op}}),
        QStringList({"2|-|1|900|10"}));
    EXPECT_EQ(db.righe(100), QStringList({"1|1|1", "2|3|2"}));
    EXPECT_EQ(db.figli(100), QStringList({"V|1|10"}));
    EXPECT_EQ(db.rows(QStringLiteral(
                  "SELECT IMPORTO, SUBTOTALE FROM TempVenditat WHERE PROGRESSIVO = 100")),
        QStringList({"9|9"}));
    // The covers are the Acqua lines, which all stayed: 2 for table 1 and 0 for the new order.
    EXPECT_EQ(db.tavoloRow(1), QStringLiteral("C|-|-|100|2"));
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("C|-|-|%1|0").arg(op));
    EXPECT_EQ(db.ui.calls,
        QStringList({"show:Spostamento comanda in corso...:2", "step", "step", "close"}));
}

TEST(RoomsLines, MovingEverythingOntoAnOrderFreesTheSource)
{
    RoomsTestDb db;
    salaSpostamento(db);
    // Marks Birra as an article that ends the table, so its arrival must turn table 3 from C to T.
    db.exec(db.cuvo(), QStringLiteral("UPDATE Tab_arti SET FLAGLT = 'S' WHERE ID = 2"));
    db.rooms->SpostaComanda(1, 3, {{1, 2}, {2, 1}, {3, 2}});
    EXPECT_EQ(db.tavoloRow(1), QStringLiteral("L|-|-|-|-"));
    EXPECT_TRUE(
        db.rows(QStringLiteral("SELECT * FROM TempVenditat WHERE PROGRESSIVO = 100")).isEmpty());
    EXPECT_TRUE(db.righe(100).isEmpty());
    EXPECT_TRUE(db.figli(100).isEmpty());
    // Pizza is summed, 1 + 2 = 3, and the other two lines are added behind it. The total is 3*6 +
    // 4 + 2*1.5 = 25.
    EXPECT_EQ(db.righe(300), QStringList({"1|1|3", "2|2|1", "3|3|2"}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = 300")),
        QStringList({"25"}));
    EXPECT_EQ(db.tavoloRow(3), QStringLiteral("T|-|-|300|2"));
}

// Handheld lines parked for the source (the station holds it while moving) follow an
// order that leaves the table, onto a free table or onto another order; when lines stay
// behind, the source keeps its order and its parked lines with it.
TEST(RoomsLines, ParkedHandheldLinesFollowTheOrderThatLeavesTheTable)
{
    struct Caso {
        const char *nome;
        int destinazione;
        std::vector<RigaDaSpostare> righe;
        int tavoloDelleRighe;
    };
    const Caso casi[] = {
        {"everything to a free table", 2, {{1, 2}, {2, 1}, {3, 2}}, 2},
        {"everything onto an order", 3, {{1, 2}, {2, 1}, {3, 2}}, 3},
        {"some lines", 2, {{2, 1}}, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        RoomsTestDb db;
        salaSpostamento(db);
        // Two parked lines for table 1, to show that both follow, and one for table 4 that has no
        // part in the move.
        for (int tavolo : {1, 1, 4})
            db.exec(db.cuvo(),
                QStringLiteral("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, QUANTITA) "
                               "VALUES (3, %1, 2, 1)")
                    .arg(tavolo));
        db.rooms->SpostaComanda(1, c.destinazione, c.righe);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT ID_TAVOLO, COUNT(*) FROM T_Errors "
                                         "GROUP BY ID_TAVOLO ORDER BY ID_TAVOLO")),
            (QStringList {QStringLiteral("%1|2").arg(c.tavoloDelleRighe), QStringLiteral("4|1")}))
            << "the line of table 4 stays where it was";
    }
}

TEST(RoomsLines, MoveOntoAnOrderBeingCountedIsRefused)
{
    RoomsTestDb db;
    salaSpostamento(db);
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE TempVenditat SET TIPOCONTO = 'CO' WHERE PROGRESSIVO = 300"));
    const QStringList prima = db.snapshot();
    // The destination's header alone decides this: its TIPOCONTO of CO raises EUnione before any
    // line has moved.
    EXPECT_THROW(db.rooms->SpostaComanda(1, 3, {{1, 2}}), EUnione);
    EXPECT_EQ(db.snapshot(), prima);
}

TEST(RoomsLines, FailureInTheMiddleOfAMoveLeavesBothOrders)
{
    struct Case {
        int destinazione;
        const char *trigger;
    };
    // The three failures strike at different stages, each after part of the move may already be
    // written, so the snapshot holds only if the whole move is one transaction.
    const Case cases[] = {
        // The second line's insert fails after the first was summed.
        {3,
            "CREATE TRIGGER guasto BEFORE INSERT ON TempVenditad WHEN NEW.ARTICOLO = 2 "
            "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"},
        // Everything moved, then the destination's table row cannot be written.
        {3,
            "CREATE TRIGGER guasto BEFORE UPDATE ON T_tavolo WHEN NEW.ID = 3 "
            "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"},
        // A new order whose variants cannot be copied.
        {2,
            "CREATE TRIGGER guasto BEFORE INSERT ON W_Varianti BEGIN SELECT RAISE(ABORT, 'disco "
            "pieno'); END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        RoomsTestDb db;
        salaSpostamento(db);
        QSqlQuery q(db.cuvo().connection());
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.trigger)));
        // Taken when the room and the trigger are in place, so that just the move itself can make
        // a difference.
        const QStringList prima = db.snapshot();
        EXPECT_THROW(db.rooms->SpostaComanda(1, c.destinazione, {{1, 1}, {2, 1}}), DbError);
        EXPECT_EQ(db.snapshot(), prima);
        // A transaction left open would swallow the next operation on this connection, so the
        // failed move must close its own.
        EXPECT_FALSE(db.cuvo().inTransaction());
    }
}
