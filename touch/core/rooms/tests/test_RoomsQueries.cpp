/*
 * Checks the read side of TDmSaleTouch, with counts per room, table data, join chains, order
 * details and the menu of the day, and the single writes UpdateTavolo, DeleteRigheComanda and
 * DeleteComanda. Each test fills its own RoomsTestDb and calls the methods directly, both for rows
 * that exist and for numbers such as 77 or 555 that do not. What a missing row gives differs by
 * method: 0, -1, an empty text, an invalid date or an exception, and callers depend on which. The
 * last test breaks the database on purpose to tell a failure from an empty result.
 */
#include "DbError.h"
#include "RoomsTestDb.h"
#include "Table.h"
#include "TableErrors.h"

#include <QDate>
#include <functional>
#include <iterator>

namespace {

// Room 1: free 1, order 2, end 3, reserved 4 with a bill asked for, and 10000 (an
// ID past the room's key range) with an order; room 2: table 5 with an order.
void salaDiProva(RoomsTestDb &db)
{
    db.tavolo(1, 1, 4);
    db.tavolo(2, 1, 6, QStringLiteral("C"), 100, {{"ID_OPERATORE", 7}});
    db.tavolo(3, 1, 2, QStringLiteral("T"), 101);
    // Reserved, without an order, yet with a bill asked for: it is the one table that the bill
    // count finds in room 1.
    db.tavolo(4, 1, 4, QStringLiteral("R"), 0, {{"FL_TIPOCONTO", 1}, {"ID_ALTERNATIVO", "4B"}});
    db.tavolo(10000, 1, 2, QStringLiteral("C"), 102);
    db.tavolo(5, 2, 8, QStringLiteral("C"), 103);
}

} // namespace

TEST(RoomsQueries, CountsPerRoom)
{
    RoomsTestDb db;
    salaDiProva(db);
    TDmSaleTouch &r = *db.rooms;
    struct Case {
        int sala, tavoli, occupati, errori, conto;
    };
    // Room 1 has five rows but counts 4 tables, as 10000 is left out. Its occupied ones are 2 and
    // 3, in states C and T. Room 9 does not exist and gives 0 throughout.
    for (const Case &c : {Case {1, 4, 2, 3, 1}, Case {2, 1, 1, 1, 0}, Case {9, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.sala);
        EXPECT_EQ(r.GetNrTavoliSala(c.sala), c.tavoli);
        EXPECT_EQ(r.GetNrTavoliOccupatiSala(c.sala), c.occupati);
        EXPECT_EQ(r.GetNrTavoliSalaErrori(c.sala), c.errori);
        EXPECT_EQ(r.GetNrTavoliContoSala(c.sala), c.conto);
    }
    EXPECT_TRUE(r.ExistComandeAperte());
    // The order numbers stay on the rows, so the false that follows shows that open orders are
    // judged by the table's state.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'L'"));
    EXPECT_FALSE(r.ExistComandeAperte());
}

TEST(RoomsQueries, TableData)
{
    RoomsTestDb db;
    salaDiProva(db);
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET NR_POSTI_UNIONE = 10 WHERE ID = 2"));
    TDmSaleTouch &r = *db.rooms;

    // The values start at -9, which no expected result uses, so an output the method left unset
    // would show.
    int fraz = -9, op = -9, pu = -9, posti = -9;
    TableState stato = TableState(-9);
    // The table number sits in the middle of the outputs, after fraction and order;
    // GetOperazioneTavolo takes it first and then gives order before fraction. All are plain
    // integers, so a swap would compile.
    r.GetDatiTavolo(fraz, op, 2, stato, pu, posti);
    EXPECT_EQ(QList<int>({fraz, op, int(stato), pu, posti}), QList<int>({0, 100, 1, 10, 6}));
    // A table without a row gives zeros here, but -1 from GetOperazioneTavolo below. In the first
    // case a caller cannot tell it from a free table without seats.
    r.GetDatiTavolo(fraz, op, 77, stato, pu, posti);
    EXPECT_EQ(QList<int>({fraz, op, int(stato), pu, posti}), QList<int>({0, 0, 0, 0, 0}));

    r.GetOperazioneTavolo(3, op, fraz);
    EXPECT_EQ(op, 101);
    EXPECT_EQ(fraz, 0);
    r.GetOperazioneTavolo(77, op, fraz);
    EXPECT_EQ(op, -1);
    EXPECT_EQ(fraz, -1);

    // Three results to keep apart: 10 joined seats, 0 for a table that exists without any, and -1
    // for no table.
    EXPECT_EQ(r.GetNrPostiUnione(2), 10);
    EXPECT_EQ(r.GetNrPostiUnione(1), 0);
    EXPECT_EQ(r.GetNrPostiUnione(77), -1);
    EXPECT_EQ(r.GetNrPosti(5), 8);
    EXPECT_EQ(r.GetNrPosti(77), -1);

    QString nome;
    // The alternative name wins when there is one; otherwise the name is the table's number.
    r.GetNomeTavolo(4, nome);
    EXPECT_EQ(nome, QStringLiteral("4B"));
    r.GetNomeTavolo(2, nome);
    EXPECT_EQ(nome, QStringLiteral("2"));

    EXPECT_EQ(r.GetSalaTavolo(QStringLiteral("Tavolo nr. "), 5), 2);
    try {
        // The first argument is the text that opens the refusal, with the table number added
        // behind it.
        r.GetSalaTavolo(QStringLiteral("Tavolo nr. "), 77);
        FAIL() << "no refusal";
    } catch (const EUnione &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tavolo nr. 77 inesistente o non presente in sala!"));
    }
    EXPECT_EQ(r.GetClienteVenditaBanco(), 900);
}

TEST(RoomsQueries, JoinChainsAndTheirDescription)
{
    RoomsTestDb db;
    // 6 -> 5 -> 2; 3 -> 2; 8 -> 9 -> 8 (a cycle); 11 -> 99 (no row).
    db.tavolo(2, 1, 4, QStringLiteral("C"), 0, {{"NR_POSTI_UNIONE", 12}});
    db.tavolo(3, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 2}});
    db.tavolo(5, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 2}, {"ID_ALTERNATIVO", "5A"}});
    db.tavolo(6, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 5}});
    db.tavolo(8, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 9}});
    db.tavolo(9, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 8}});
    db.tavolo(11, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 99}});
    TDmSaleTouch &r = *db.rooms;
    // The search follows the chain to its end, so 6 gives 2 by way of 5. In the cycle it must stop
    // before it comes back to its start: 8 gives 9 and 9 gives 8. Table 11 gives 99 although that
    // has no row, and 0 means not joined or not there.
    const QList<QPair<int, int>> cases
        = {{2, 0}, {3, 2}, {5, 2}, {6, 2}, {8, 9}, {9, 8}, {11, 99}, {77, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(r.GetTavoloPrincipale(c.first), c.second) << c.first;

    EXPECT_TRUE(r.HasTavoliUniti(2));
    // Table 3 is joined to another but has none joined to itself, and just the second counts.
    EXPECT_FALSE(r.HasTavoliUniti(3));
    QString testo = QStringLiteral("old");
    // The text starts as "old" to show that it is replaced, not added to. Table 6 is missing from
    // the list because it hangs on 5 and not directly on 2.
    r.GetDescrizioneTavoliUniti(2, testo);
    EXPECT_EQ(testo, QStringLiteral("Tavoli uniti al nr. 2: \n\r3, 5A"));
    // For a table in the middle of a chain the list holds its own main table, 2, and the one
    // joined to it, 6, but not table 3, which shares the same main table.
    r.GetDescrizioneTavoliUniti(5, testo);
    EXPECT_EQ(testo, QStringLiteral("Tavoli uniti al nr. 5A: \n\r2, 6"));
    r.GetDescrizioneTavoliUniti(77, testo);
    EXPECT_TRUE(testo.isEmpty());
}

TEST(RoomsQueries, OrderWaiterStateAndCounting)
{
    RoomsTestDb db;
    db.exec(db.cuvo(), QStringLiteral("UPDATE Tab_arti SET FLAGLT = 'S' WHERE ID = 2"));
    const QDateTime quando(QDate(2024, 5, 6), QTime(20, 15));
    db.testata(100, 2, {{"OPERATORE", 7}, {"DATAINSERIMENTO", quando}});
    db.testata(101, 3, {{"TIPOCONTO", "CO"}});
    db.riga(100, 1, 1, 2, 6.0);
    db.riga(101, 1, 3, 1, 1.5);
    // The handhelds' fraction of 101 ends the table.
    db.insert(db.cuvo(), QStringLiteral("TempVenditad"),
        {{"PROGRESSIVO", 101}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 2},
            {"QTAORDINATA", 1}});
    TDmSaleTouch &r = *db.rooms;

    EXPECT_EQ(r.GetCameriereComanda(100, 0), 7);
    EXPECT_EQ(r.GetCameriereComanda(555, 0), 0);
    // Fraction first and order second, the other way round from GetCameriereComanda.
    EXPECT_EQ(r.GetDataInserimentoComanda(0, 100), quando);
    EXPECT_FALSE(r.GetDataInserimentoComanda(0, 555).isValid());
    QString stato;
    r.GetStatoComanda(100, 0, stato, 2);
    EXPECT_EQ(stato, QStringLiteral("C"));
    // Fraction 0 of order 101 has just article 3, which ends nothing. The T comes from article 2
    // in fraction 1, so the state looks beyond the fraction it is asked for.
    r.GetStatoComanda(101, 0, stato, 3);
    EXPECT_EQ(stato, QStringLiteral("T"));

    EXPECT_TRUE(r.SubSetDettaglioComanda(0, 100));
    EXPECT_FALSE(r.SubSetDettaglioComanda(0, 555));
    EXPECT_NO_THROW(r.ControlTipoConteggio(100, 0));
    // An order without a header is not being counted, so it passes.
    EXPECT_NO_THROW(r.ControlTipoConteggio(555, 0));
    try {
        r.ControlTipoConteggio(101, 0);
        FAIL() << "no refusal";
    } catch (const EUnione &e) {
        // No table rows were written in this test; the 3 in the text comes from the order's
        // header.
        EXPECT_EQ(e.message(),
            QString::fromUtf8(
                "Operazione non consentita. Il tavolo 3\n\rè già in fase di conteggio"));
    }
}

TEST(RoomsQueries, OrderLinesDatasetAndCovers)
{
    RoomsTestDb db;
    db.tavolo(2, 1, 6, QStringLiteral("C"), 100);
    db.tavolo(3, 1, 6, QStringLiteral("C"), 100, {{"CT_ARTICOLO_COPERTO", 1}});
    db.testata(100, 2);
    db.riga(100, 1, 3, 2, 1.5);
    db.riga(100, 2, 1, 1, 6.0, {10, 12});
    db.riga(100, 3, 3, 1, 1.5);
    db.riga(200, 1, 2, 1, 4.0);
    TDmSaleTouch &r = *db.rooms;

    // Cover article: the parameter row's (3) for table 2, the table's own (1) for table 3.
    EXPECT_EQ(r.GetNrCopertiComanda(100, 0, 2), 3);
    EXPECT_EQ(r.GetNrCopertiComanda(100, 0, 3), 1);

    // Fills the lines dataset with order 100 alone, leaving out the line of order 200, and leaves
    // it on the first line. False means that the order has no lines.
    ASSERT_TRUE(r.FiltraArticoliComanda(100, 0));
    Table &linee = r.TtArticoliComanda();
    EXPECT_EQ(linee.recordCount(), 3);
    linee.next();
    EXPECT_EQ(linee.value(QStringLiteral("RIGA")).toInt(), 2);
    EXPECT_EQ(r.TtVariantiArtComanda().recordCount(), 2);
    EXPECT_FALSE(r.FiltraArticoliComanda(555, 0));
}

TEST(RoomsQueries, MenuOfTheDay)
{
    RoomsTestDb db;
    TDmSaleTouch &r = *db.rooms;
    EXPECT_FALSE(r.ExistMenuGiorno());
    db.insert(db.cuvo(), QStringLiteral("A_MenuT_GG"),
        {{"DT_VALIDITA", QDate(2024, 5, 6)}, {"DESCRIZIONE", "Lunedi"}});
    EXPECT_TRUE(r.ExistMenuGiorno());
    // Besides answering, this puts TtMenuTGG on the row it found, which the next check reads. The
    // date has to match exactly: the day after finds nothing.
    EXPECT_TRUE(r.FindMenuGiorno(QDate(2024, 5, 6)));
    EXPECT_EQ(
        r.TtMenuTGG().value(QStringLiteral("DESCRIZIONE")).toString(), QStringLiteral("Lunedi"));
    EXPECT_FALSE(r.FindMenuGiorno(QDate(2024, 5, 7)));
}

TEST(RoomsQueries, TableUpdatesTakeOnlyTableColumnsAndBoundValues)
{
    RoomsTestDb db;
    db.tavolo(1, 1, 4);
    db.tavolo(2, 1, 4);
    TDmSaleTouch &r = *db.rooms;
    const QString testo = QStringLiteral("x', FL_STATO = 'U");
    // The quote in the text would end an SQL string and set the state if it were pasted into the
    // statement. Bound as a value, it is stored as it is, and FL_STATO stays L. Column names may
    // be written in lower case.
    EXPECT_TRUE(r.UpdateTavolo({{"DD_NOME_PRENOTAZIONE", testo}, {"nr_coperti", 3}}, 1));
    EXPECT_EQ(db.rows(QStringLiteral(
                  "SELECT DD_NOME_PRENOTAZIONE, FL_STATO, NR_COPERTI FROM T_tavolo ORDER BY ID")),
        QStringList({testo + QStringLiteral("|L|3"), QStringLiteral("-|L|-")}));

    // A column name cannot be bound, so a name that is no column of the table is refused before
    // any SQL runs. ID is refused although it is a column, because it is the row's key.
    EXPECT_THROW((void)r.UpdateTavolo({{"FL_STATO = 'U' --", 1}}, 1), RefusedError);
    EXPECT_THROW((void)r.UpdateTavolo({{"ID", 5}}, 1), RefusedError);
    EXPECT_THROW((void)r.DeleteRigheComanda(QStringLiteral("T_tavolo"), 0, 1), RefusedError);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM T_tavolo")), QStringList({"2"}));

    EXPECT_TRUE(r.UpdateTavolo(TDmSaleTouch::ValoriTavoloLibero(), 2));
    // Joining with || gives null as soon as one part is null, so SSSSS shows that all five flags
    // were set.
    EXPECT_EQ(db.rows(QStringLiteral(
                  "SELECT FL_P1 || FL_P2 || FL_P3 || FL_P4 || FL_P5 FROM T_tavolo WHERE ID = 2")),
        QStringList({"SSSSS"}));
}

// A table row the database refuses to write is told as false, the row as it was; a
// count or a last bill that cannot be read raises rather than read as 0 or "none".
TEST(RoomsQueries, FailuresAreNeverTakenForNothing)
{
    RoomsTestDb db;
    salaDiProva(db);
    TDmSaleTouch &r = *db.rooms;
    db.exec(db.cuvo(),
        QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON T_tavolo BEGIN SELECT "
                       "RAISE(ABORT, 'disco pieno'); END"));
    // UpdateTavolo reports the failed write as false instead of raising, so its callers must look
    // at the result.
    EXPECT_FALSE(r.UpdateTavolo({{"FL_STATO", "C"}, {"NR_OP_PROGRESSIVO", 200}}, 1));
    EXPECT_EQ(
        db.rows(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = 1")), QStringList({"L"}));
    db.exec(db.cuvo(),
        QStringLiteral("CREATE TRIGGER guasto2 BEFORE DELETE ON TempVenditad BEGIN SELECT "
                       "RAISE(ABORT, 'disco pieno'); END"));
    db.testata(100, 2);
    db.riga(100, 1, 1, 1, 6.0);
    // The table name is accepted in capitals. With the lines impossible to delete, DeleteComanda
    // must give up as well, or a header would be gone while its lines remained.
    EXPECT_FALSE(r.DeleteRigheComanda(QStringLiteral("TEMPVENDITAD"), 0, 100));
    EXPECT_FALSE(r.DeleteComanda(0, 100));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = 100")),
        QStringList({"1"}))
        << "the header stays with its lines";

    // Renaming the table makes each read of it fail. T_tavolo is still there at this point, so the
    // exception comes from the missing Venditat.
    db.exec(db.cuvo(), QStringLiteral("ALTER TABLE Venditat RENAME TO Venditat_via"));
    int op = -1, fraz = -1;
    EXPECT_THROW(r.GetUltimaComandaTavolo(op, fraz, 2), DbError);
    db.exec(db.cuvo(), QStringLiteral("ALTER TABLE T_tavolo RENAME TO T_tavolo_via"));
    // The two yes or no questions are turned into int so that all six calls fit one array type. A
    // false from them would read as "nothing open" or "nothing joined", which a failed query must
    // not claim.
    const std::function<int()> conteggi[]
        = {[&] { return r.GetNrTavoliSala(1); }, [&] { return r.GetNrTavoliOccupatiSala(1); },
            [&] { return r.GetNrTavoliSalaErrori(1); }, [&] { return r.GetNrTavoliContoSala(1); },
            [&] { return int(r.ExistComandeAperte()); }, [&] { return int(r.HasTavoliUniti(2)); }};
    for (size_t i = 0; i < std::size(conteggi); ++i)
        EXPECT_THROW(conteggi[i](), DbError) << "count " << i;
}
