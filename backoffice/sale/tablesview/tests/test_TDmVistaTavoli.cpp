/*
 * Tests of the tables view on real venue data, run through its join, move, repeat, lock and grid
 * calls and then checked with plain SQL. Before the test body the fixture adds two rooms and
 * thirteen tables, then builds the lock and the view over the same database, the view holding a
 * pointer to the lock. The tests set up orders by writing the table row and the order rows
 * directly, call the view, and read both back as short strings, so a wrong merge, renumbering or
 * seat count shows up as a readable difference. The bodies are parameterised by database engine.
 */
#include "Database.h"
#include "DbError.h"
#include "Session.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TempAliases.h"
#include "UtilsStr.h"
#include "VenditaFixture.h"

#include <QDateTime>
#include <QSqlQuery>
#include <unistd.h>

namespace {

// A room 90 of twelve tables 9001..9012 (the fifth free, the rest occupied), a table above
// the shown range in it, and an empty room 91.
class TDmVistaTavoliTest : public VenditaTest {
protected:
    // The states follow the parity of the ID: odd tables get C, even ones T, and 9005 alone gets L
    // with no covers. The filter tests lean on this, so changing it shifts their expected cells.
    void SetUpVenue() override
    {
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (90, 'Veranda', 'N')");
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (91, 'Vuota', 'S')");
        for (int t = 9001; t <= 9012; ++t)
            exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO, NR_COPERTI) "
                 "VALUES (:T, 90, 4, :S, :C)",
                {{"T", t}, {"S", t == 9005 ? "L" : (t % 2 ? "C" : "T")},
                    {"C", t == 9005 ? QVariant() : QVariant(2)}});
        exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (10001, 90, 2, 'L')");
        // The two alternative IDs serve the look-up test: 'a5' is stored in lower case and
        // searched in upper case, and '9003' on table 9007 is also the real ID of another table.
        exec("UPDATE T_tavolo SET ID_ALTERNATIVO = 'a5' WHERE ID = 9005");
        exec("UPDATE T_tavolo SET ID_ALTERNATIVO = '9003' WHERE ID = 9007");
        // The lock comes first because the view is given a raw pointer to it.
        m_lock = std::make_unique<TDmModificaTavolo>(&db());
        m_lock->SetPostazione(1);
        m_vista = std::make_unique<TDmVistaTavoli>(&db(), &dm(), m_lock.get());
    }
    void TearDown() override
    {
        // The view goes before the lock it points to, and both go before the base class tears down
        // what they were built on.
        m_vista.reset();
        m_lock.reset();
        VenditaTest::TearDown();
    }
    TDmVistaTavoli &vista() { return *m_vista; }
    // The view is not told of the change: a test calls this between two fills of the same view
    // object, and the next fill has to follow the new value.
    void compatta(bool on)
    {
        exec("UPDATE Cliente SET FL_COMPATTATAVOLI = :F WHERE ID = 1", {{"F", on ? "S" : "N"}});
    }
    // The table ID is the first field of a cell, the fields being separated by '|'.
    static int id(const GrigliaTavoli &g, int c, int r)
    {
        return GetField(g.cella(c, r), 0, '|').toInt();
    }
    // An open order of the table, its row pointing at it in state C, and variants
    // (line, variant) under its lines.
    int ordineTavolo(int tavolo, const QList<std::tuple<int, double, double>> &righe,
        const QList<std::pair<int, int>> &varianti = {})
    {
        const int numero = nuovoNumero();
        ordine(numero, tavolo, righe);
        // The variants cost 0, so the order amounts checked later come from quantity times unit
        // price alone.
        for (const auto &[riga, variante] : varianti)
            exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, "
                 "DESCRIZIONE, PREZZO) VALUES (:P, 0, :R, :V, 'var', 0)",
                {{"P", numero}, {"R", riga}, {"V", variante}});
        // The row is overwritten whatever state the fixture gave it, so a table of even ID, which
        // starts as T, can be used as well.
        exec("UPDATE T_tavolo SET FL_STATO = 'C', NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = 0 "
             "WHERE ID = :T",
            {{"P", numero}, {"T", tavolo}});
        return numero;
    }
    // The order's lines as "RIGA:article x quantity [variants]", in line order.
    QStringList righe(int numero)
    {
        QStringList out;
        QSqlQuery q = db().exec("SELECT RIGA, ARTICOLO, QTAORDINATA FROM TempVenditad WHERE "
                                "PROGRESSIVO = :P AND FRAZIONAMENTO = 0 ORDER BY RIGA",
            {{"P", numero}});
        while (q.next()) {
            QString r = QStringLiteral("%1:%2x%3")
                            .arg(q.value("RIGA").toInt())
                            .arg(q.value("ARTICOLO").toInt())
                            .arg(q.value("QTAORDINATA").toDouble());
            QSqlQuery v = db().exec("SELECT ID_VARIANTE FROM W_Varianti WHERE PROGRESSIVO = :P "
                                    "AND FRAZIONAMENTO = 0 AND RIGA = :R ORDER BY ID_VARIANTE",
                {{"P", numero}, {"R", q.value("RIGA").toInt()}});
            while (v.next())
                r += QStringLiteral(" v%1").arg(v.value("ID_VARIANTE").toInt());
            out << r;
        }
        return out;
    }
    // State, table joined to and joined seats in one string, as "U/9001/-". Each nullable column
    // needs its COALESCE, because in SQL a NULL joined with || would turn the whole string into
    // NULL.
    QString riga(int tavolo)
    {
        return scalar("SELECT FL_STATO || '/' || COALESCE(CAST(ID_TAVOLO_UNIONE AS VARCHAR(9)), "
                      "'-') || '/' || COALESCE(CAST(NR_POSTI_UNIONE AS VARCHAR(9)), '-') AS V "
                      "FROM T_tavolo WHERE ID = :T",
            {{"T", tavolo}})
            .toString();
    }
    // A NULL order number reads as 0, so 0 here means that the table points at no order.
    int opTavolo(int tavolo)
    {
        return scalar("SELECT NR_OP_PROGRESSIVO AS V FROM T_tavolo WHERE ID = :T", {{"T", tavolo}})
            .toInt();
    }

    // Members are destroyed in reverse order of declaration, so with the view declared last it
    // would go before the lock even without TearDown.
    std::unique_ptr<TDmModificaTavolo> m_lock;
    std::unique_ptr<TDmVistaTavoli> m_vista;
};

TEST_P(TDmVistaTavoliTest, RoomCellsCountOnlyShownTablesAndOccupancyTruncates)
{
    // The two rooms are searched for by ID in the first field, so the test does not depend on
    // which rows they land in or on other rooms in the grid.
    GrigliaTavoli sale(1);
    vista().CaricaSale(sale);
    QString veranda, vuota;
    for (int r = 0; r < sale.righe(); ++r) {
        const int sala = GetField(sale.cella(0, r), 0, '|').toInt();
        if (sala == 90)
            veranda = sale.cella(0, r);
        if (sala == 91)
            vuota = sale.cella(0, r);
    }
    // 11 * 100 / 12 is 91.67 and is cut to 91. Counting table 10001 would give 13 tables and 84.
    EXPECT_EQ(veranda, "90|Veranda|91|N|12|") << "11 of 12 occupied; table 10001 not counted";
    // A room with no tables has an empty percentage field, not 0, while its table count is 0.
    EXPECT_EQ(vuota, "91|Vuota||S|0|");

    // 3 of 7.
    exec("DELETE FROM T_tavolo WHERE ID_SALA = 90 AND ID > 9007");
    // Tables 9001 to 9007 are left. With 9001, 9002 and 9005 free and 9004 in state R, the
    // occupied ones are 9003, 9006 and 9007: 300 / 7 is 42.86, cut to 42. Counting R as occupied
    // would give 57.
    exec("UPDATE T_tavolo SET FL_STATO = 'L' WHERE ID IN (9001, 9002)");
    exec("UPDATE T_tavolo SET FL_STATO = 'R' WHERE ID = 9004");
    EXPECT_EQ(vista().GetOccupazioneSala(90), "42");
}

TEST_P(TDmVistaTavoliTest, PositionalAndCompactFillsOfAFilter)
{
    GrigliaTavoli tavoli(10);
    vista().CaricaPosizioniTavoli(tavoli);
    bool alto = false;
    // Places run along rows of ten in ID order: 9012 is the twelfth table, index 11, hence row 1,
    // column 1, and 10001 follows it at row 1, column 2.
    for (const auto &p : vista().Posizioni()) {
        if (p.id == 9012) {
            EXPECT_EQ(std::pair(p.riga, p.colonna), std::pair(1, 1));
        }
        if (p.id == 9001) {
            EXPECT_EQ(std::pair(p.riga, p.colonna), std::pair(0, 0)) << "each room from 0, 0";
        }
        // The flag collects the match over the whole loop, so a position list without table 10001
        // fails the check below instead of passing unnoticed.
        alto |= p.id == 10001 && p.riga == 1 && p.colonna == 2;
    }
    EXPECT_TRUE(alto) << "a table above 9999 still has its place";

    compatta(false);
    vista().CaricaTavoliSala(tavoli, 90, "");
    // The fourth field holds the covers and stays blank when the column is NULL, as for 9005;
    // table 9002 shows its 2.
    EXPECT_EQ(tavoli.cella(4, 0), "9005|4|||L|");
    EXPECT_EQ(tavoli.cella(1, 0), "9002|4||2|T|");
    EXPECT_EQ(id(tavoli, 1, 1), 9012);
    // This is the place the position list gives to 10001, so the cell is left blank and not handed
    // to another table.
    EXPECT_EQ(tavoli.cella(2, 1), "") << "table 10001 is not shown";

    vista().FiltraTavoliSala(tavoli, 90, "C");
    EXPECT_EQ(tavoli.cella(4, 0), "") << "positional: the free table leaves its place empty";
    EXPECT_EQ(tavoli.cella(1, 0), "");
    EXPECT_EQ(id(tavoli, 0, 0), 9001);
    EXPECT_EQ(id(tavoli, 6, 0), 9007);
    // 9011 keeps index 10, hence column 0 of row 1, although the T tables before it are filtered
    // out.
    EXPECT_EQ(id(tavoli, 0, 1), 9011);

    compatta(true);
    vista().FiltraTavoliSala(tavoli, 90, "C");
    const QList<int> dispari {9001, 9003, 9007, 9009, 9011};
    for (int k = 0; k < dispari.size(); ++k)
        EXPECT_EQ(id(tavoli, k, 0), dispari[k]) << "compact: packed from 0, 0";
    EXPECT_EQ(tavoli.cella(5, 0), "");
    // The compact fill also shortens the grid: five tables need one row, where the positional fill
    // used two.
    EXPECT_EQ(tavoli.righe(), 1);
    // Each letter of the filter admits one state. C and T together take all the shown tables but
    // 9005, so 9012 is the eleventh and opens row 1.
    vista().FiltraTavoliSala(tavoli, 90, "CT");
    EXPECT_EQ(id(tavoli, 0, 1), 9012) << "eleven tables: ten in row 0";

    vista().SelezionaCellaTavolo(tavoli, 9012);
    EXPECT_EQ(std::pair(tavoli.colonnaCorrente, tavoli.rigaCorrente), std::pair(0, 1));
    // 9005 is filtered out of the grid, so the selection falls back to 0, 0. The call before it
    // moved the selection to row 1, which tells a real reset from a selection left alone.
    vista().SelezionaCellaTavolo(tavoli, 9005);
    EXPECT_EQ(std::pair(tavoli.colonnaCorrente, tavoli.rigaCorrente), std::pair(0, 0));
}

TEST_P(TDmVistaTavoliTest, LookUpsAndTheirMisses)
{
    EXPECT_EQ(vista().FindTavolo("Tavolo nr. ", "9003"), 9003) << "the ID before the name";
    // The alternative ID is stored as 'a5', so the match ignores case.
    EXPECT_EQ(vista().FindTavolo("Tavolo nr. ", "A5"), 9005);
    try {
        // A try block instead of EXPECT_THROW, because the text shown to the user, built from the
        // caller's prefix and the searched name, is checked too.
        vista().FindTavolo("Tavolo nr. ", "zz");
        ADD_FAILURE() << "no table zz";
    } catch (const EUnione &e) {
        EXPECT_EQ(e.message(), "Tavolo nr. zz inesistente!");
    }
    // 9006 still exists but has no room, while 424242 has no row at all; both must end in the same
    // message.
    exec("UPDATE T_tavolo SET ID_SALA = NULL WHERE ID = 9006");
    EXPECT_TRUE(vista().ControllaTavoloSala("Tavolo destinazione nr. ", 9005));
    for (int t : {9006, 424242}) {
        try {
            vista().ControllaTavoloSala("Tavolo destinazione nr. ", t);
            ADD_FAILURE() << t;
        } catch (const EUnione &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Tavolo destinazione nr. %1 inesistente o non "
                               "presente in sala!")
                    .arg(t));
        }
    }
    // The plain getters do not throw on a missing table as the checks above do: they answer -1 or
    // an empty string, and callers have to test for that.
    EXPECT_EQ(vista().GetSalaTavolo(424242), -1);
    EXPECT_EQ(vista().GetNrPosti(424242), -1);
    EXPECT_EQ(vista().GetStatoTavolo(424242), "");
    EXPECT_EQ(vista().GetStatoTavolo(9002), "T");

    exec("UPDATE T_tavolo SET FL_STATO = 'U', ID_TAVOLO_UNIONE = 9001 WHERE ID IN (9002, 9004)");
    EXPECT_TRUE(vista().HasTavoliUniti(9001));
    // The link goes from the joined table to its main one, so only 9001 has joined tables; 9002 is
    // itself a joined one.
    EXPECT_FALSE(vista().HasTavoliUniti(9002));
    EXPECT_EQ(vista().GetDescrizioneTavoliUniti(9001), "Tavoli uniti al nr. 9001: \n\r9002, 9004");
    EXPECT_EQ(vista().GetTavoloUnione(9004), 9001);
}

TEST_P(TDmVistaTavoliTest, AFailedTableWriteReachesTheCaller)
{
    vista().UpdateTavolo({{"FL_STATO", "R"}, {"NR_COPERTI", 3}}, 9005);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "R");
    // An UPDATE that matches no row is no error for the database, so the view has to notice it and
    // throw by itself.
    EXPECT_THROW(vista().UpdateTavolo({{"FL_STATO", "R"}}, 424242), RefusedError)
        << "no such table";
    EXPECT_THROW(vista().UpdateTavolo({{"NON_ESISTE", 1}}, 9005), DbError);
    EXPECT_THROW(vista().UpdateTavolo({{"FL_STATO = 'L' --", 1}}, 9005), DbError)
        << "a column name is never pasted as SQL";
    // The state written at the start is still there, so neither of the two refused writes changed
    // the row.
    EXPECT_EQ(vista().GetStatoTavolo(9005), "R");
}

TEST_P(TDmVistaTavoliTest, TheTableIsClaimedForTheSaleAndItsStateFollowsTheOrder)
{
    ASSERT_TRUE(vista().BloccaTavolo(9005));
    EXPECT_TRUE(m_lock->TavoloBloccato(9005));
    // The same lock object is asked for the other side, so the refusal comes from the side that
    // holds the table, even within one process.
    EXPECT_FALSE(m_lock->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 9005, -1))
        << "the handheld import parks what the back office holds";

    // The order taken: occupied with its covers; left empty: free again.
    const int numero = nuovoNumero();
    ordine(numero, 9005, {{50, 2, 3.5}});
    EXPECT_EQ(vista().AggiornaStatoTavolo(9005), TableState::Comanda);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "C");
    // The starting values differ from the expected order number and state, so an output parameter
    // left unwritten would be seen.
    int p = 0, f = 0, posti = 0, unione = 0;
    TableState stato = TableState::Tutti;
    vista().GetDatiTavolo(9005, p, f, posti, unione, stato);
    EXPECT_EQ(p, numero);
    EXPECT_EQ(stato, TableState::Comanda);
    EXPECT_TRUE(vista().SbloccaTavolo());
    EXPECT_FALSE(m_lock->TavoloBloccato(9005));

    // Only the lines are deleted here, not the order's header: an order without lines is enough
    // for the table to count as free.
    exec("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", numero}});
    EXPECT_EQ(vista().AggiornaStatoTavolo(9005), TableState::Libero);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "L");

    // Another live station's claim refuses the table; a claim of a program that is gone
    // is void.
    auto altra = [&](qint64 pid, const QString &avvio) {
        // Earlier claims are wiped first, so the one row left is a claim of till 2 on this host by
        // the given process.
        exec("DELETE FROM T_BLOCCHI_TAVOLO");
        exec("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
             "DD_AVVIO_PROCESSO, DT_BLOCCO) VALUES (9003, 'N', 2, :H, :P, :A, :D)",
            {{"H", Session::hostName()}, {"P", pid}, {"A", avvio}, {"D", SystemClock::now()}});
    };
    // The parent process is a handy second process: it is running and its PID is not that of the
    // test.
    const qint64 genitore = qint64(getppid());
    altra(genitore, Session::processStart(genitore));
    EXPECT_FALSE(vista().BloccaTavolo(9003)) << "held by a touch station that runs";
    // The PID is still alive but the start time does not match, as when the system gives the
    // number of a dead process to a new one. A PID alone would keep the table locked.
    altra(genitore, "1999-01-01 00:00:00");
    EXPECT_TRUE(vista().BloccaTavolo(9003)) << "the station that wrote it is gone";
    EXPECT_TRUE(vista().SbloccaTavolo());
}

// Three tables joined onto 9001 one after the other: the orders merge line by line (an
// equal line grows, another is appended with its variants), the seats add up, and
// taking one table out and splitting the rest gives every table back.
TEST_P(TDmVistaTavoliTest, JoiningThreeTablesMergesTheirOrdersAndSplittingGivesThemBack)
{
    const int principale = ordineTavolo(9001, {{9710, 1, 2.0}});
    const int terzo = ordineTavolo(9003, {{9710, 2, 2.0}, {9720, 1, 5.0}}, {{2, 97}});
    const int settimo = ordineTavolo(9007, {{9720, 1, 5.0}}, {{1, 98}});
    exec("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID = 9005");

    vista().UnisciTavoli(9003, 9001);
    EXPECT_EQ(righe(principale), (QStringList {"1:9710x3", "2:9720x1 v97"}));
    EXPECT_TRUE(righe(terzo).isEmpty());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", terzo}})
            .toInt(),
        0);
    // The joined table only records whom it belongs to. The seat total sits on the main table: 4 +
    // 4 = 8, then 12 and 16 as the next two join.
    EXPECT_EQ(riga(9003), "U/9001/-");
    EXPECT_EQ(riga(9001), "C/-/8");
    EXPECT_EQ(opTavolo(9003), 0);

    vista().UnisciTavoli(9005, 9001); // a free table: its row only
    EXPECT_EQ(riga(9001), "C/-/12");
    vista().UnisciTavoli(9007, 9001); // variant 98 is not variant 97: a line of its own
    EXPECT_EQ(righe(principale), (QStringList {"1:9710x3", "2:9720x1 v97", "3:9720x1 v98"}));
    EXPECT_TRUE(righe(settimo).isEmpty());
    EXPECT_EQ(riga(9001), "C/-/16");
    // The header total is worked out again over the merged lines: 3 x 2 + 5 + 5 = 16.
    EXPECT_DOUBLE_EQ(
        scalar("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", principale}})
            .toDouble(),
        16.0);
    EXPECT_EQ(
        vista().GetDescrizioneTavoliUniti(9001), "Tavoli uniti al nr. 9001: \n\r9003, 9005, 9007");

    // Taking one table out gives back its 4 seats, 16 - 4 = 12, and leaves the other two joined.
    vista().RipristinaTavolo(9005, 9001);
    EXPECT_EQ(riga(9005), "L/-/-");
    EXPECT_EQ(riga(9001), "C/-/12");
    vista().DividiTavoli(9001);
    EXPECT_EQ(riga(9003), "L/-/-");
    EXPECT_EQ(riga(9007), "L/-/-");
    EXPECT_EQ(riga(9001), "C/-/-");
    // Splitting frees the tables but does not divide the order again: the merged lines stay with
    // 9001.
    EXPECT_EQ(righe(principale), (QStringList {"1:9710x3", "2:9720x1 v97", "3:9720x1 v98"}));
}

TEST_P(TDmVistaTavoliTest, RefusedJoinsWriteNothing)
{
    ordineTavolo(9001, {{9710, 1, 2.0}});
    const int conteggio = ordineTavolo(9003, {{9710, 1, 2.0}});
    // This account type is what makes 9003 count as being billed; the last two cases check that it
    // blocks the join both as source and as destination.
    exec("UPDATE TempVenditat SET TIPOCONTO = 'PE' WHERE PROGRESSIVO = :P", {{"P", conteggio}});
    exec("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID IN (9005, 9009)");
    exec("UPDATE T_tavolo SET FL_STATO = 'R' WHERE ID = 9009");
    exec("UPDATE T_tavolo SET FL_STATO = 'U', ID_TAVOLO_UNIONE = 9011 WHERE ID = 9010");
    const struct {
        int sorgente, destinazione;
        const char *messaggio;
    } casi[] = {
        {9001, 9001, "Non e' possibile unire il tavolo nr. 9001 con se' stesso!"},
        {9001, 9010, "Impossibile effettuare l'unione\n\rIl tavolo 9010 è unito al tavolo 9011"},
        {9001, 9005,
            "Impossibile effettuare l'unione\n\rIl tavolo 9001 ha una comanda aperta e il tavolo "
            "9005 è libero"},
        {9001, 9009,
            "Impossibile effettuare l'unione\n\rIl tavolo 9001 ha una comanda aperta e il tavolo "
            "9009 è riservato"},
        {9009, 9005,
            "Impossibile effettuare l'unione\n\rIl tavolo 9009 è riservato e il tavolo 9005 è "
            "libero"},
        {9001, 424242, "Tavolo nr. 424242 inesistente o non presente in sala!"},
        {9003, 9001, "Operazione non consentita. Il tavolo 9003\n\rè già in fase di conteggio"},
        {9001, 9003, "Operazione non consentita. Il tavolo 9003\n\rè già in fase di conteggio"},
    };
    // State, link and joined seats of the four tables are kept as one string and compared after
    // all the cases, so a refusal that had already written one of these rows would show.
    const QString prima = riga(9001) + riga(9003) + riga(9005) + riga(9009);
    for (const auto &c : casi) {
        try {
            vista().UnisciTavoli(c.sorgente, c.destinazione);
            ADD_FAILURE() << c.sorgente << " -> " << c.destinazione << " joined";
        } catch (const EUnione &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.messaggio)) << c.sorgente;
        }
    }
    EXPECT_EQ(riga(9001) + riga(9003) + riga(9005) + riga(9009), prima);
}

// A part of an order moved to a free table opens a new order there; a whole line moved
// renumbers the source's lines with their variants; "everything" to a table with an
// order merges into it and frees the source.
TEST_P(TDmVistaTavoliTest, MovingAnOrderSplitsMergesAndRenumbers)
{
    exec("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID IN (9005, 9009)");
    const int sorgente
        = ordineTavolo(9001, {{9710, 3, 2.0}, {9720, 1, 5.0}, {9730, 1, 4.0}}, {{2, 97}, {3, 98}});
    vista().SetCassa(1);

    // Each pair is a line number of the source and the quantity to move; the final flag says that
    // everything is moved.
    vista().SpostaComanda(9001, 9005, {{1, 1}}, false);
    const int nuova = opTavolo(9005);
    EXPECT_NE(nuova, sorgente);
    EXPECT_EQ(righe(nuova), (QStringList {"1:9710x1"}));
    EXPECT_EQ(righe(sorgente), (QStringList {"1:9710x2", "2:9720x1 v97", "3:9730x1 v98"}));
    EXPECT_EQ(vista().GetStatoTavolo(9005), "C");

    vista().SpostaComanda(9001, 9005, {{2, 1}}, false);
    EXPECT_EQ(righe(sorgente), (QStringList {"1:9710x2", "2:9730x1 v98"}));
    EXPECT_EQ(righe(nuova), (QStringList {"1:9710x1", "2:9720x1 v97"}));
    EXPECT_DOUBLE_EQ(
        scalar("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", sorgente}})
            .toDouble(),
        8.0);

    vista().SpostaComanda(9001, 9005, {{1, 2}, {2, 1}}, true);
    EXPECT_EQ(righe(nuova), (QStringList {"1:9710x3", "2:9720x1 v97", "3:9730x1 v98"}));
    EXPECT_TRUE(righe(sorgente).isEmpty());
    EXPECT_EQ(vista().GetStatoTavolo(9001), "L");
    EXPECT_EQ(opTavolo(9001), 0);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT IMPORTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", nuova}})
            .toDouble(),
        15.0);

    // Everything to a free table: the order itself changes table, with its number.
    vista().SpostaComanda(9005, 9009, {{1, 3}, {2, 1}, {3, 1}}, true);
    // No new number is issued: the header keeps its own and only its table changes, as the last
    // check of this test reads back.
    EXPECT_EQ(opTavolo(9009), nuova);
    EXPECT_EQ(righe(nuova), (QStringList {"1:9710x3", "2:9720x1 v97", "3:9730x1 v98"}));
    EXPECT_EQ(vista().GetStatoTavolo(9005), "L");
    EXPECT_EQ(scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", nuova}})
                  .toInt(),
        9009);
}

// The handheld lines parked for a table follow its order when the order leaves it, moved
// whole (onto a free table or onto an order) or joined; a part moved leaves them behind.
TEST_P(TDmVistaTavoliTest, ParkedHandheldLinesFollowTheOrderThatLeavesTheTable)
{
    // The fixture leaves 9009 in state C, so it has to be freed to serve as an empty destination.
    exec("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID IN (9005, 9009)");
    (void)ordineTavolo(9001, {{9710, 3, 2.0}, {9720, 1, 5.0}});
    (void)ordineTavolo(9003, {{9710, 1, 2.0}});
    vista().SetCassa(1);
    const auto parcheggia = [&](int tavolo) {
        exec("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, QUANTITA) "
             "VALUES (3, :T, 9710, 1)",
            {{"T", tavolo}});
    };
    // Parked lines counted by table, as "9001x1"; a table with none is missing from the list.
    const auto parcheggiate = [&] {
        QStringList out;
        QSqlQuery q = db().exec("SELECT ID_TAVOLO, COUNT(*) AS N FROM T_Errors GROUP BY "
                                "ID_TAVOLO ORDER BY ID_TAVOLO");
        while (q.next())
            out << QStringLiteral("%1x%2")
                       .arg(q.value(QStringLiteral("ID_TAVOLO")).toInt())
                       .arg(q.value(QStringLiteral("N")).toInt());
        return out;
    };
    parcheggia(9001);
    // 9004 takes no part in any move, so its line has to stay put in every check: it catches an
    // update that forgets to filter by table.
    parcheggia(9004);
    vista().SpostaComanda(9001, 9005, {{1, 1}}, false);
    EXPECT_EQ(parcheggiate(), (QStringList {"9001x1", "9004x1"}));
    // What is left on 9001 after the part moved, 2 of 9710 and 1 of 9720, is now moved whole, so
    // the parked line goes with it.
    vista().SpostaComanda(9001, 9009, {{1, 2}, {2, 1}}, true);
    EXPECT_EQ(parcheggiate(), (QStringList {"9004x1", "9009x1"}));
    vista().SpostaComanda(9009, 9005, {{1, 2}, {2, 1}}, true);
    EXPECT_EQ(parcheggiate(), (QStringList {"9004x1", "9005x1"}));
    vista().UnisciTavoli(9005, 9003);
    EXPECT_EQ(parcheggiate(), (QStringList {"9003x1", "9004x1"}));
}

// A table row that cannot be written stops the move or the join: nothing of it stays.
TEST_P(TDmVistaTavoliTest, AFailedTableWriteStopsTheMoveAndTheJoin)
{
    exec("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID = 9005");
    const int sorgente = ordineTavolo(9001, {{9710, 3, 2.0}});
    vista().SetCassa(1);
    // The refusal is set up inside the database, on the row of 9005 alone, so the order tables can
    // still be written and only a rollback can undo that. SQLite raises the error in the trigger
    // body, while PostgreSQL needs a trigger function.
    if (GetParam() == DriverKind::Sqlite) {
        exec("CREATE TRIGGER rifiuta_tavolo BEFORE UPDATE ON T_tavolo WHEN NEW.ID = 9005 "
             "BEGIN SELECT RAISE(ABORT, 'tavolo non scrivibile'); END");
    } else {
        exec("CREATE FUNCTION rifiuta_tavolo() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
             "'tavolo non scrivibile'; END $$ LANGUAGE plpgsql");
        exec("CREATE TRIGGER rifiuta_tavolo BEFORE UPDATE ON T_tavolo FOR EACH ROW "
             "WHEN (NEW.ID = 9005) EXECUTE FUNCTION rifiuta_tavolo()");
    }
    // Moving to a free table opens a new order, so the number of headers would give away one left
    // behind by the failed move.
    const int intestazioni = scalar("SELECT COUNT(*) AS V FROM TempVenditat").toInt();
    EXPECT_THROW(vista().SpostaComanda(9001, 9005, {{1, 1}}, false), DbError);
    EXPECT_EQ(righe(sorgente), (QStringList {"1:9710x3"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM TempVenditat").toInt(), intestazioni);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "L");
    EXPECT_EQ(opTavolo(9001), sorgente);

    // The same for a join: the destination keeps its seats.
    EXPECT_THROW(vista().UnisciTavoli(9005, 9001), DbError);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "L");
    // 0 means that no joined seats are recorded, so the seats of 9005 were not added to 9001.
    EXPECT_EQ(vista().GetNrPostiUnione(9001), 0);
}

// The repeat copies the last normal bill of the table (not a later divided one) as a
// new open order, its variants included.
TEST_P(TDmVistaTavoliTest, RepeatTakesTheLastNormalBillWithItsVariants)
{
    vista().SetCassa(1);
    // Starting from -1 shows that the call really writes 0 when the table has no past bill.
    int p = -1, f = -1;
    vista().GetUltimaComandaTavolo(9005, p, f);
    EXPECT_EQ(p, 0);
    auto vendita = [&](int numero, const char *tipo) {
        exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, TIPOCONTO, "
             "IMPORTO, IMPORTONETTO) VALUES (:P, 1, 9005, 1, :T, 9, 9)",
            {{"P", numero}, {"T", tipo}});
        exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
             "PREZZOUNITARIO, DESCRIZIONE, IVA) VALUES (:P, 1, 1, 9710, 2, 2, 'pasta', 10)",
            {{"P", numero}});
        exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
             "PREZZOUNITARIO, DESCRIZIONE, IVA) VALUES (:P, 1, 2, 9720, 1, 5, 'carne', 10)",
            {{"P", numero}});
        exec("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, DESCRIZIONE, "
             "PREZZO) VALUES (:P, 1, 2, 97, 'ben cotta', 0)",
            {{"P", numero}});
    };
    vendita(97001, "NO");
    // The divided bill has the higher number, so picking the latest without looking at the type
    // would return 97002.
    vendita(97002, "DI");
    vista().GetUltimaComandaTavolo(9005, p, f);
    EXPECT_EQ(p, 97001);
    EXPECT_EQ(f, 1);
    const int nuova = vista().RipetiComanda(p, f);
    ASSERT_GT(nuova, 0);
    EXPECT_EQ(righe(nuova), (QStringList {"1:9710x2", "2:9720x1 v97"}));
    // The copy is an open order, part 0, although the bill it came from was part 1, and it goes
    // back to the table of that bill.
    EXPECT_EQ(scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = 0 AND TIPOCONTO = 'NO'",
                  {{"P", nuova}})
                  .toInt(),
        9005);
    EXPECT_EQ(scalar("SELECT FL_VARIANTIMESSAGGI AS V FROM TempVenditad WHERE PROGRESSIVO = :P "
                     "AND RIGA = 2",
                  {{"P", nuova}})
                  .toString(),
        "S");
    // A bill that does not exist yields 0 and no exception, so callers must check the number
    // before using it.
    EXPECT_EQ(vista().RipetiComanda(424242, 1), 0);
}

// The parameterised tests above run only through this instantiation; its parameter is the engine
// that the trigger test branches on.
POS_INSTANTIATE_ON_ENGINES(TDmVistaTavoliTest);

} // namespace
