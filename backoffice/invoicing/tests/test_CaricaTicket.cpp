/*
 * Tests the ticket loading module without its form: reading a file of tickets, then booking what
 * the file holds beyond the tickets already recorded. Acquire() fills the module's rows and
 * Register() works on them, so the booking cases always read the sample file first. The module
 * reports through a scripted prompter, whose list of prefixed messages is compared as a whole, so
 * an extra message fails a case too.
 */
#include "Database.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TDmCaricaTicket.h"
#include "TDmModificaTavolo.h"

namespace {

QString sample(const char *name)
{
    return QStringLiteral(POS_TICKET_SAMPLES "/") + QString::fromLatin1(name);
}

// The seeded rows, the reading and the registration share this date; moving it changes which
// tickets of the sample file count.
const QDate LoadDate(2026, 5, 10);

} // namespace

// Adds ticket companies, the article to book on, the numerator of cash desk 2 and some tickets
// already recorded, 7.58 of which count from the load date.
class CaricaTicket : public InvoicingTest {
protected:
    void seed() override
    {
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre'), "
                                "(4, 'Buono Quattro'), (9, 'Ticket generico')"));
        db->exec(
            QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE) VALUES (77, 'Ticket esterni')"));
        db->exec(QStringLiteral("INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                                "NR_OPNONSTAMPATE) VALUES (2, 41, 7)"));
        // Tickets already recorded since the load date: 5.00 deposited, 2.58 in a sale;
        // the deposit of the day before does not count.
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "IMPTICKET) VALUES (5, :A, 5), (5, :B, 100)"),
            {{QStringLiteral("A"), QDateTime(LoadDate, QTime(9, 0))},
                {QStringLiteral("B"), QDateTime(LoadDate.addDays(-1), QTime(9, 0))}});
        // Number 11 tells this sale from the one the module books, which the queries below find by
        // leaving 11 out.
        db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                "DATAINSERIMENTO, IMPTICKET) VALUES (11, 1, :A, 2.58)"),
            {{QStringLiteral("A"), QDateTime(LoadDate, QTime(12, 0))}});
        numbering = std::make_unique<TDmModificaTavolo>(db.get());
    }
    void TearDown() override
    {
        // Released before the base teardown, since it works on the fixture's database.
        numbering.reset();
        InvoicingTest::TearDown();
    }
    // Writes each row as company ID, name, face value, count and total, such as "3|Pasto
    // Tre|5.29|2|10.58".
    QStringList grid(const TDmCaricaTicket &dm)
    {
        QStringList out;
        for (const TicketRead &r : dm.rows())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.marchio)
                       .arg(r.descrizione)
                       .arg(r.taglio(), 0, 'f', 2)
                       .arg(r.quantita)
                       .arg(r.totale(), 0, 'f', 2);
        return out;
    }
    int count(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM ") + QString::fromLatin1(table))
            .toInt();
    }
    // Load mode 1, company 9, article 77 and cash desk 2, as the booked rows show.
    CaricaTicketSettings balancing() const { return {1, 9, 77, 2}; }

    std::unique_ptr<TDmModificaTavolo> numbering;
};

TEST_P(CaricaTicket, ReadsTheFileByCompanyAndFaceValue)
{
    TDmCaricaTicket dm(db.get(), numbering.get());
    ScriptedPrompter ui;
    ASSERT_TRUE(dm.Acquire(sample("TicketLetti.txt"), LoadDate, ui));
    // No trailing ";", before the load date, no company, no face value: not counted.
    EXPECT_EQ(grid(dm),
        (QStringList {QStringLiteral("3|Pasto Tre|5.29|2|10.58"),
            QStringLiteral("3|Pasto Tre|7.00|1|7.00"),
            QStringLiteral("4|Buono Quattro|10.00|1|10.00")}));
    // Tickets are added up over the rows: 2 + 1 + 1.
    EXPECT_EQ(dm.TotalQuantity(), 4);
    EXPECT_DOUBLE_EQ(dm.FileTotal(), 27.58);
    EXPECT_TRUE(ui.said.isEmpty());

    // A missing file makes Acquire() return false with a message, whereas a malformed line throws.
    EXPECT_FALSE(dm.Acquire(sample("Manca.txt"), LoadDate, ui));
    EXPECT_EQ(ui.said, QStringList {QStringLiteral("avviso:") + TDmCaricaTicket::FileInesistente});
}

TEST_P(CaricaTicket, AMalformedDateStopsTheReadingAtItsLine)
{
    TDmCaricaTicket dm(db.get(), numbering.get());
    ScriptedPrompter ui;
    try {
        dm.Acquire(sample("TicketLettiRigaErrata.txt"), LoadDate, ui);
        // Reached when nothing was thrown; without it the case would pass on a file read to its
        // end.
        ADD_FAILURE() << "the malformed line was accepted";
    } catch (const std::runtime_error &e) {
        // The space after the 3 keeps "Riga 30" and the like from matching.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Riga 3 "))) << e.what();
    }
    // What was read before the line stays.
    EXPECT_EQ(grid(dm),
        (QStringList {QStringLiteral("3|Pasto Tre|5.29|1|5.29"),
            QStringLiteral("4|Buono Quattro|10.00|1|10.00")}));
}

TEST_P(CaricaTicket, BalancingBooksTheDifferenceAsOneTicketSale)
{
    TDmCaricaTicket dm(db.get(), numbering.get());
    ScriptedPrompter ui;
    ASSERT_TRUE(dm.Acquire(sample("TicketLetti.txt"), LoadDate, ui));
    // The file holds 27.58 and 5.00 + 2.58 is already recorded, which leaves 20.00 to book. The
    // 100 deposited the day before would have made the difference negative.
    EXPECT_DOUBLE_EQ(dm.Register(balancing(), LoadDate, ui), 20.0);
    EXPECT_EQ(ui.said,
        (QStringList {QStringLiteral("avviso:") + TDmCaricaTicket::ImportoDaCaricare
                + QStringLiteral("20,00"),
            QStringLiteral("info:") + TDmCaricaTicket::CaricamentoTerminato}));
    // The difference is booked as one ticket with a face value of 20.00, whatever tickets make it
    // up. The counter of unprinted operations goes from 7 to 8 and the receipt number stays NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Venditat WHERE PROGRESSIVO <> 11"),
                  {QStringLiteral("CASSA"), QStringLiteral("IMPORTO"),
                      QStringLiteral("IMPORTONETTO"), QStringLiteral("IMPTICKET"),
                      QStringLiteral("NUMEROTICKET1"), QStringLiteral("TICKETIMPUNITARIO1"),
                      QStringLiteral("DITTATICKET1"), QStringLiteral("TIPODOCUMENTO"),
                      QStringLiteral("NR_OPNONSTAMPATE"), QStringLiteral("NUMERORICEVUTA")}),
        QStringList {QStringLiteral("2|20.00|20.00|20.00|1|20.00|9|RI|8|-")});
    EXPECT_EQ(
        rows(QStringLiteral("SELECT D.* FROM Venditad D JOIN Venditat T ON "
                            "T.PROGRESSIVO = D.PROGRESSIVO WHERE T.CASSA = 2"),
            {QStringLiteral("RIGA"), QStringLiteral("ARTICOLO"), QStringLiteral("PREZZOUNITARIO"),
                QStringLiteral("QTAORDINATA"), QStringLiteral("DESCRIZIONE")}),
        QStringList {QStringLiteral("1|77|20.00|1.00|Ticket esterni")});

    // Registered again: the booked sale now counts, nothing is left to book.
    ScriptedPrompter again;
    // Recorded tickets now come to 7.58 + 20.00 = 27.58, equal to the file, so the amount is
    // announced as 0,00 and no completion message follows.
    EXPECT_DOUBLE_EQ(dm.Register(balancing(), LoadDate, again), 0);
    EXPECT_EQ(again.said,
        QStringList {QStringLiteral("avviso:") + TDmCaricaTicket::ImportoDaCaricare
            + QStringLiteral("0,00")});
    EXPECT_EQ(count("Venditat"), 2);

    // The other load modes book nothing.
    ScriptedPrompter none;
    // Two calls leave a single message, so one of these modes says that nothing is registered and
    // the other is silent.
    EXPECT_DOUBLE_EQ(dm.Register({0, 9, 77, 2}, LoadDate, none), 0);
    EXPECT_DOUBLE_EQ(dm.Register({2, 9, 77, 2}, LoadDate, none), 0);
    EXPECT_EQ(
        none.said, QStringList {QStringLiteral("avviso:") + TDmCaricaTicket::NessunaRegistrazione});
}

TEST_P(CaricaTicket, AFailedLineLeavesNoHeader)
{
    TDmCaricaTicket dm(db.get(), numbering.get());
    ScriptedPrompter ui;
    ASSERT_TRUE(dm.Acquire(sample("TicketLetti.txt"), LoadDate, ui));
    // Renaming a column of the line table lets the sale's header be written and makes the insert
    // of its line fail.
    db->exec(QStringLiteral("ALTER TABLE Venditad RENAME COLUMN PREZZOUNITARIO TO PREZZOX"));
    // The schema cache is dropped so that the renamed column is not hidden by what was read
    // before.
    db->invalidateSchemaCache();
    // A failure returns -1, which sets it apart from the 0 of having nothing to book.
    EXPECT_DOUBLE_EQ(dm.Register(balancing(), LoadDate, ui), -1);
    EXPECT_EQ(ui.said.last(), QStringLiteral("errore:") + TDmCaricaTicket::ErroreCaricamento);
    EXPECT_FALSE(ui.said.contains(QStringLiteral("info:") + TDmCaricaTicket::CaricamentoTerminato));
    // The seeded sale alone is left, and the numerator is still at 41: header and number are
    // undone together with the line.
    EXPECT_EQ(count("Venditat"), 1);
    EXPECT_EQ(count("Venditad"), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PROGRESSIVOVENDITA AS V FROM TAB_NUMV")).toInt(), 41);
}

DESK_DB_INSTANTIATE(CaricaTicket);
