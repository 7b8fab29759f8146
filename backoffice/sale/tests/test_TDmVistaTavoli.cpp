/*
 * Checks the table view against rows written straight with SQL: how tables fall into rooms and
 * grid cells, how they are looked up, and how a table is claimed and its state follows its order.
 * Grid cells are text with fields parted by '|', so the checks compare the whole text or its first
 * field, the ID. The view works through the same lock object the tests hold, so a claim made
 * through one can be seen through the other. Rows are changed between calls, and the next call
 * must see the change.
 */
#include "Database.h"
#include "DbError.h"
#include "Session.h"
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
    void SetUp() override
    {
        VenditaTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (90, 'Veranda', 'N')");
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (91, 'Vuota', 'S')");
        for (int t = 9001; t <= 9012; ++t)
            exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO, NR_COPERTI) "
                 "VALUES (:T, 90, 4, :S, :C)",
                {{"T", t}, {"S", t == 9005 ? "L" : (t % 2 ? "C" : "T")},
                    {"C", t == 9005 ? QVariant() : QVariant(2)}});
        // The ID above 9999 is what keeps this table out of the room's cells and counts, though it
        // lies in room 90.
        exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (10001, 90, 2, 'L')");
        exec("UPDATE T_tavolo SET ID_ALTERNATIVO = 'a5' WHERE ID = 9005");
        // The alternative name of 9007 equals the ID of 9003, so a search for "9003" has two
        // candidates.
        exec("UPDATE T_tavolo SET ID_ALTERNATIVO = '9003' WHERE ID = 9007");
        m_lock = std::make_unique<TDmModificaTavolo>(&db());
        m_lock->SetPostazione(1);
        m_vista = std::make_unique<TDmVistaTavoli>(&db(), &dm(), m_lock.get());
    }
    void TearDown() override
    {
        // The view holds a plain pointer to the lock, so it goes first, and both go before the
        // base takes the database down.
        m_vista.reset();
        m_lock.reset();
        VenditaTest::TearDown();
    }
    TDmVistaTavoli &vista() { return *m_vista; }
    // Switches the fill mode in the customer row; the view picks it up at its next fill, with no
    // need to build it again.
    void compatta(bool on)
    {
        exec("UPDATE Cliente SET FL_COMPATTATAVOLI = :F WHERE ID = 1", {{"F", on ? "S" : "N"}});
    }
    // The table ID in a cell, column before row. Text that is no number gives 0, so an empty cell
    // can't pass for a table.
    static int id(const GrigliaTavoli &g, int c, int r)
    {
        return GetField(g.cella(c, r), 0, '|').toInt();
    }

    std::unique_ptr<TDmModificaTavolo> m_lock;
    std::unique_ptr<TDmVistaTavoli> m_vista;
};

TEST_P(TDmVistaTavoliTest, RoomCellsCountOnlyShownTablesAndOccupancyTruncates)
{
    GrigliaTavoli sale(1);
    vista().CaricaSale(sale);
    QString veranda, vuota;
    // The rooms stand one per row in a grid of one column. They are searched by ID, so other rooms
    // and their order don't matter.
    for (int r = 0; r < sale.righe(); ++r) {
        const int sala = GetField(sale.cella(0, r), 0, '|').toInt();
        if (sala == 90)
            veranda = sale.cella(0, r);
        if (sala == 91)
            vuota = sale.cella(0, r);
    }
    EXPECT_EQ(veranda, "90|Veranda|91|N|12|") << "11 of 12 occupied; table 10001 not counted";
    EXPECT_EQ(vuota, "91|Vuota||S|0|");

    // 3 of 7.
    exec("DELETE FROM T_tavolo WHERE ID_SALA = 90 AND ID > 9007");
    // Seven tables are left, 9001 to 9007. With 9001, 9002 and 9005 free and 9004 in state R,
    // which does not count as occupied, 9003, 9006 and 9007 remain: 3 * 100 / 7 = 42.8, cut to 42.
    exec("UPDATE T_tavolo SET FL_STATO = 'L' WHERE ID IN (9001, 9002)");
    exec("UPDATE T_tavolo SET FL_STATO = 'R' WHERE ID = 9004");
    EXPECT_EQ(vista().GetOccupazioneSala(90), "42");
}

TEST_P(TDmVistaTavoliTest, PositionalAndCompactFillsOfAFilter)
{
    GrigliaTavoli tavoli(10);
    vista().CaricaPosizioniTavoli(tavoli);
    bool alto = false;
    for (const auto &p : vista().Posizioni()) {
        if (p.id == 9012) {
            // Places follow the order within the room, ten to a row: 9012 is the twelfth, index
            // 11, so row 1, column 1.
            EXPECT_EQ(std::pair(p.riga, p.colonna), std::pair(1, 1));
        }
        if (p.id == 9001) {
            EXPECT_EQ(std::pair(p.riga, p.colonna), std::pair(0, 0)) << "each room from 0, 0";
        }
        // The thirteenth table of the room, index 12, whatever its ID.
        alto |= p.id == 10001 && p.riga == 1 && p.colonna == 2;
    }
    EXPECT_TRUE(alto) << "a table above 9999 still has its place";

    compatta(false);
    vista().CaricaTavoliSala(tavoli, 90, "");
    EXPECT_EQ(tavoli.cella(4, 0), "9005|4|||L|");
    EXPECT_EQ(tavoli.cella(1, 0), "9002|4||2|T|");
    EXPECT_EQ(id(tavoli, 1, 1), 9012);
    EXPECT_EQ(tavoli.cella(2, 1), "") << "table 10001 is not shown";

    vista().FiltraTavoliSala(tavoli, 90, "C");
    EXPECT_EQ(tavoli.cella(4, 0), "") << "positional: the free table leaves its place empty";
    EXPECT_EQ(tavoli.cella(1, 0), "");
    EXPECT_EQ(id(tavoli, 0, 0), 9001);
    EXPECT_EQ(id(tavoli, 6, 0), 9007);
    // Index 10 keeps its own place at the start of row 1, even with gaps before it.
    EXPECT_EQ(id(tavoli, 0, 1), 9011);

    compatta(true);
    vista().FiltraTavoliSala(tavoli, 90, "C");
    // The odd tables are the ones in state C, save 9005, which is free.
    const QList<int> dispari {9001, 9003, 9007, 9009, 9011};
    for (int k = 0; k < dispari.size(); ++k)
        EXPECT_EQ(id(tavoli, k, 0), dispari[k]) << "compact: packed from 0, 0";
    EXPECT_EQ(tavoli.cella(5, 0), "");
    EXPECT_EQ(tavoli.righe(), 1);
    vista().FiltraTavoliSala(tavoli, 90, "CT");
    // The filter takes either letter, so only the free 9005 drops out and 9012 becomes the
    // eleventh, index 10.
    EXPECT_EQ(id(tavoli, 0, 1), 9012) << "eleven tables: ten in row 0";

    vista().SelezionaCellaTavolo(tavoli, 9012);
    EXPECT_EQ(std::pair(tavoli.colonnaCorrente, tavoli.rigaCorrente), std::pair(0, 1));
    // 9005 is not in the filtered grid, so the selection falls back to the first cell instead of
    // staying on 9012.
    vista().SelezionaCellaTavolo(tavoli, 9005);
    EXPECT_EQ(std::pair(tavoli.colonnaCorrente, tavoli.rigaCorrente), std::pair(0, 0));
}

TEST_P(TDmVistaTavoliTest, LookUpsAndTheirMisses)
{
    EXPECT_EQ(vista().FindTavolo("Tavolo nr. ", "9003"), 9003) << "the ID before the name";
    // The alternative name was stored as 'a5': the search ignores case.
    EXPECT_EQ(vista().FindTavolo("Tavolo nr. ", "A5"), 9005);
    try {
        vista().FindTavolo("Tavolo nr. ", "zz");
        ADD_FAILURE() << "no table zz";
    } catch (const EUnione &e) {
        EXPECT_EQ(e.message(), "Tavolo nr. zz inesistente!");
    }
    // A table without a room and a table that does not exist must be refused with the same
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
    // The plain getters don't throw for an unknown table: numbers come back as -1 and the state as
    // empty text.
    EXPECT_EQ(vista().GetSalaTavolo(424242), -1);
    EXPECT_EQ(vista().GetNrPosti(424242), -1);
    EXPECT_EQ(vista().GetStatoTavolo(424242), "");
    EXPECT_EQ(vista().GetStatoTavolo(9002), "T");

    // The link runs one way, from the joined table to its main one, so 9002 has none joined to it.
    exec("UPDATE T_tavolo SET FL_STATO = 'U', ID_TAVOLO_UNIONE = 9001 WHERE ID IN (9002, 9004)");
    EXPECT_TRUE(vista().HasTavoliUniti(9001));
    EXPECT_FALSE(vista().HasTavoliUniti(9002));
    EXPECT_EQ(vista().GetDescrizioneTavoliUniti(9001), "Tavoli uniti al nr. 9001: \n\r9002, 9004");
    EXPECT_EQ(vista().GetTavoloUnione(9004), 9001);
}

TEST_P(TDmVistaTavoliTest, AFailedTableWriteReachesTheCaller)
{
    vista().UpdateTavolo({{"FL_STATO", "R"}, {"NR_COPERTI", 3}}, 9005);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "R");
    EXPECT_THROW(vista().UpdateTavolo({{"FL_STATO", "R"}}, 424242), DbError) << "no such table";
    EXPECT_THROW(vista().UpdateTavolo({{"NON_ESISTE", 1}}, 9005), DbError);
    EXPECT_THROW(vista().UpdateTavolo({{"FL_STATO = 'L' --", 1}}, 9005), DbError)
        << "a column name is never pasted as SQL";
    // The three refused writes left the row as the first one set it.
    EXPECT_EQ(vista().GetStatoTavolo(9005), "R");
}

TEST_P(TDmVistaTavoliTest, TheTableIsClaimedForTheSaleAndItsStateFollowsTheOrder)
{
    ASSERT_TRUE(vista().BloccaTavolo(9005));
    EXPECT_TRUE(m_lock->TavoloBloccato(9005));
    EXPECT_FALSE(m_lock->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 9005, -1))
        << "the handheld import parks what the back office holds";

    // The order taken: occupied with its covers; left empty: free again.
    const int numero = nuovoNumero();
    ordine(numero, 9005, {{50, 2, 3.5}});
    EXPECT_EQ(vista().AggiornaStatoTavolo(9005), TableState::Comanda);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "C");
    int p = 0, f = 0, posti = 0, unione = 0;
    TableState stato = TableState::Tutti;
    // The starting values differ from the expected number and state, so a call that fills in
    // nothing fails the checks.
    vista().GetDatiTavolo(9005, p, f, posti, unione, stato);
    EXPECT_EQ(p, numero);
    EXPECT_EQ(stato, TableState::Comanda);
    EXPECT_TRUE(vista().SbloccaTavolo());
    EXPECT_FALSE(m_lock->TavoloBloccato(9005));

    // Removing the order's lines is enough to make the table free at the next update.
    exec("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", numero}});
    EXPECT_EQ(vista().AggiornaStatoTavolo(9005), TableState::Libero);
    EXPECT_EQ(vista().GetStatoTavolo(9005), "L");

    // Another live station's claim refuses the table; a claim of a program that is gone
    // is void.
    auto altra = [&](qint64 pid, const QString &avvio) {
        // One claim at a time: the earlier row for 9003 would otherwise still be there on the
        // second call.
        exec("DELETE FROM T_BLOCCHI_TAVOLO");
        exec("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
             "DD_AVVIO_PROCESSO, DT_BLOCCO) VALUES (9003, 'N', 2, :H, :P, :A, :D)",
            {{"H", Session::hostName()}, {"P", pid}, {"A", avvio},
                {"D", QDateTime::currentDateTime()}});
    };
    // The parent process is sure to be another one than this test and normally still runs, so it
    // can play the other station.
    const qint64 genitore = qint64(getppid());
    altra(genitore, Session::processStart(genitore));
    EXPECT_FALSE(vista().BloccaTavolo(9003)) << "held by a touch station that runs";
    // The same live process number with another start time means the number was reused, so the
    // claim's writer no longer exists.
    altra(genitore, "1999-01-01 00:00:00");
    EXPECT_TRUE(vista().BloccaTavolo(9003)) << "the station that wrote it is gone";
    EXPECT_TRUE(vista().SbloccaTavolo());
}

POS_INSTANTIATE_ON_ENGINES(TDmVistaTavoliTest);

} // namespace
