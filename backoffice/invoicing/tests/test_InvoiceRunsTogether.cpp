/*
 * Checks that the voucher-and-badge run and the meal-ticket run can share one invoice table, one
 * numbering and the marks on the sales without disturbing each other. A test works from the seeded
 * sales and ticket activity and calls Start with a scripted list of answers: a first Start writes
 * provisional invoices, and a later one either throws them away and computes again or makes them
 * definitive. The results are read back from the database, where invoice headers, sale marks and
 * counters have to agree. Both runs work on the same tables, so the order of the Start calls is
 * part of the scenario.
 */
#include "Database.h"
#include "InvoicingFixture.h"
#include "TDmElaboraFatture.h"
#include "TDmFatturaTicket.h"

#include <QDateTime>

namespace {

// The two runs of one venue with the settings a venue ships with: the "ZARP" edition
// (meal tickets from the activities) and one numbering for sale and customer invoices.
class InvoiceRunsTogether : public InvoicingTest {
protected:
    void seed() override
    {
        // With the counter at 0 the first invoice made by a test gets number 1, and the literal
        // numbers expected further down rest on that.
        db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (0)"));
        db->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (4, 4)"));
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE, IVA, SCONTO) VALUES "
                                "(3, 'Pasto Tre', 4, 0)"));
        // Three sales of customer 5 and one of 7, all in January.
        const auto at = [](int day) { return QDateTime(QDate(2026, 1, day), QTime(13, 0)); };
        // A sale can carry a badge part and a voucher part, each with its own customer and amount.
        // Sales 101, 103 and 104 have a badge part, 102 a voucher part, so each seeded sale gets
        // one mark when it is invoiced.
        addSale({101, at(5), 11, 5, 10.00, 0, 0, 1001});
        addSale({102, at(6), 12, 0, 0, 5, 8.50});
        addSale({103, at(7), 13, 5, 6.20, 0, 0, 1001});
        addSale({104, at(8), 14, 7, 9.00, 0, 0, 2002});
        // A day of meal tickets of company 3.
        db->exec(QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, LOCALE, "
                                "CENTRODICOSTO, CASSA, DITTATICKET, NUMTICKET1, IMPTICKET1, "
                                "IMPTICKETTOT) VALUES (2026, 1, 20, 1, 1, 1, 3, 4, 5.29, 21.16)"));
    }
    // No customers means no restriction, while "7" limits the voucher run to that customer. Both
    // dates are 31 January, so the January sales and the ticket activity of the 20th fall within
    // the period.
    ElaboraFattureParams params(const QString &customers = {}) const
    {
        ElaboraFattureParams p;
        p.invoiceDate = p.movementsDate = QDate(2026, 1, 31);
        p.customers = customers;
        return p;
    }
    // Sales marked definitively with a number that is not an invoice of kind "B" of the
    // sale's own customer for that part.
    int misplacedMarks()
    {
        // The two parts are matched separately, because the badge and voucher customers of a sale
        // may differ. A mark of 1 on sale 103 counts as misplaced when invoice 1 belongs to
        // company 3 with kind "T": the number exists, but neither customer nor kind fits.
        return scalar(
            QStringLiteral(
                "SELECT COUNT(*) AS V FROM Venditat S WHERE "
                "(S.NR_FATTURABADGE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM M_FatturaT F WHERE "
                "F.NUMEROFATTURA = S.NR_FATTURABADGE AND F.CLIENTE = S.CLIENTEBADGE AND "
                "F.FT_TIPOSTAMPA = 'B')) OR (S.NR_FATTURABUONO IS NOT NULL AND NOT EXISTS (SELECT "
                "1 "
                "FROM M_FatturaT F WHERE F.NUMEROFATTURA = S.NR_FATTURABUONO AND F.CLIENTE = "
                "S.CLIENTEBUONO AND F.FT_TIPOSTAMPA = 'B'))"))
            .toInt();
    }
    int provisionalMarks()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Venditat WHERE "
                                     "NR_FATTURABADGEPRO IS NOT NULL OR NR_FATTURABUONOPRO IS "
                                     "NOT NULL"))
            .toInt();
    }
    QStringList numbers()
    {
        return rows(QStringLiteral("SELECT NUMEROFATTURA, CLIENTE, FT_TIPOSTAMPA, "
                                   "FTTIPOELABORAZIONE FROM M_FatturaT ORDER BY NUMEROFATTURA"),
            {QStringLiteral("NUMEROFATTURA"), QStringLiteral("CLIENTE"),
                QStringLiteral("FT_TIPOSTAMPA"), QStringLiteral("FTTIPOELABORAZIONE")});
    }
};

TEST_P(InvoiceRunsTogether, NoProvisionalNumberOutlivesItsRun)
{
    TDmElaboraFatture vouchers(db.get());
    TDmFatturaTicket tickets(db.get(), QStringLiteral("ZARP"));

    // A voucher run, thrown away by the meal-ticket run ("Proseguire"), which is then
    // made definitive.
    ScriptedRunUi first;
    ASSERT_EQ(vouchers.Start(params(), first), TDmElaboraFatture::Outcome::Invoiced);
    EXPECT_EQ(provisionalMarks(), 4);
    ScriptedRunUi go;
    go.choices = {0};
    ASSERT_EQ(tickets.Start(params(), go), TDmFatturaTicket::Outcome::Invoiced);
    // The ticket run puts no marks on these sales, yet it has to clear those of the run it
    // discards: number 1 now goes to the ticket invoice, and a mark left behind would point at it.
    EXPECT_EQ(provisionalMarks(), 0);
    ScriptedRunUi confirm;
    // Two answers are used in turn here: 1 picks the definitive step instead of going on, and 0
    // confirms it.
    confirm.choices = {1, 0};
    ASSERT_EQ(tickets.Start(params(), confirm), TDmFatturaTicket::Outcome::MadeDefinitive);
    EXPECT_EQ(numbers(), QStringList {QStringLiteral("1|3|T|D")});

    // A stale provisional number left on a sale by an older run meets a run for customer
    // 7 only: it is not made definitive with that run.
    db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABADGEPRO = 1 WHERE PROGRESSIVO = 103"));
    // The stale 1 on sale 103 equals the number of the definitive ticket invoice, while this run
    // takes number 2.
    ScriptedRunUi seven;
    ASSERT_EQ(
        vouchers.Start(params(QStringLiteral("7")), seven), TDmElaboraFatture::Outcome::Invoiced);
    ScriptedRunUi sevenDone;
    sevenDone.choices = {1, 0};
    ASSERT_EQ(vouchers.Start(params(QStringLiteral("7")), sevenDone),
        TDmElaboraFatture::Outcome::MadeDefinitive);
    // Had the stale mark been made definitive, sale 103 of customer 5 would point at invoice 1 of
    // company 3 and be counted here.
    EXPECT_EQ(misplacedMarks(), 0);
    EXPECT_EQ(provisionalMarks(), 0);
    EXPECT_EQ(numbers(), (QStringList {QStringLiteral("1|3|T|D"), QStringLiteral("2|7|B|D")}));

    // Customer 5's three sales are still offered, and go on its own invoice.
    ScriptedRunUi five;
    ASSERT_EQ(vouchers.Start(params(), five), TDmElaboraFatture::Outcome::Invoiced);
    ScriptedRunUi fiveDone;
    fiveDone.choices = {1, 0};
    ASSERT_EQ(vouchers.Start(params(), fiveDone), TDmElaboraFatture::Outcome::MadeDefinitive);
    EXPECT_EQ(misplacedMarks(), 0);
    // COALESCE takes the badge number or, failing that, the voucher number, so 101 and 103 count
    // by badge and 102 by voucher.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Venditat WHERE "
                                    "COALESCE(NR_FATTURABADGE, NR_FATTURABUONO) = 3"))
                  .toInt(),
        3);
    EXPECT_EQ(numbers(),
        (QStringList {
            QStringLiteral("1|3|T|D"), QStringLiteral("2|7|B|D"), QStringLiteral("3|5|B|D")}));
    // One numbering: the sale invoices go on after the last customer invoice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM Tab_numf")).toInt(), 3);
}

// Plays both runs against a sale invoice that takes a number while the run is still provisional.
// The second pass works on the data the first one left, so the expected values are read from the
// database at the start of a pass rather than written as constants.
TEST_P(InvoiceRunsTogether, SaleInvoicesInsideTheReservedRangeStopTheDefinitiveStep)
{
    for (const bool ticketRun : {false, true}) {
        SCOPED_TRACE(ticketRun ? "meal tickets" : "vouchers and badges");
        TDmElaboraFatture vouchers(db.get());
        TDmFatturaTicket tickets(db.get(), QStringLiteral("ZARP"));
        // The numbers below are relative to this value: if it is 4, the provisional run starts at
        // 5, the sale invoice also takes 5, and the repeated run has to start at 6.
        const int before = scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt();
        const QString definitive
            = QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'D'");
        const int definitiveBefore = scalar(definitive).toInt();
        ScriptedRunUi run;
        if (ticketRun)
            ASSERT_EQ(tickets.Start(params(), run), TDmFatturaTicket::Outcome::Invoiced);
        else
            ASSERT_EQ(vouchers.Start(params(), run), TDmElaboraFatture::Outcome::Invoiced);
        // A sale invoice of an older program takes the next number meanwhile.
        db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = :N"),
            {{QStringLiteral("N"), before + 1}});
        db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                "DATAEMISSIONEDOC, TIPODOCUMENTO, NUMEROFATTURA) VALUES (:P, 1, "
                                ":D, 'FA', :N)"),
            {{QStringLiteral("P"), 95000 + before},
                {QStringLiteral("D"), QDateTime(QDate(2026, 1, 9), QTime(13, 0))},
                {QStringLiteral("N"), before + 1}});
        ScriptedRunUi confirm;
        confirm.choices = {1, 0};
        const auto outcome
            = ticketRun ? tickets.Start(params(), confirm) : vouchers.Start(params(), confirm);
        EXPECT_EQ(outcome, TDmElaboraFatture::Outcome::LeftOpen);
        EXPECT_TRUE(confirm.said.contains(QStringLiteral(
            "avviso:Errore: verificare numeratori fattura, potrebbe essere necessario "
            "rielaborare")))
            << confirm.said.join(QLatin1Char('\n')).toStdString();
        // Start turns the conflict into a message and LeftOpen; the step called directly throws
        // instead.
        EXPECT_THROW(ticketRun ? tickets.MakeDefinitive(confirm) : vouchers.MakeDefinitive(confirm),
            OperationError);
        // A stopped definitive step must leave no half-done work: neither the counter nor the
        // number of definitive invoices has moved.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), before);
        EXPECT_EQ(scalar(definitive).toInt(), definitiveBefore);
        // Run again ("Proseguire"): the run starts after the sale invoice and goes through.
        ScriptedRunUi again;
        again.choices = {0};
        if (ticketRun)
            tickets.Start(params(), again);
        else
            vouchers.Start(params(), again);
        EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(NUMEROFATTURA) AS V FROM M_FatturaT WHERE "
                                        "FTTIPOELABORAZIONE = 'P'"))
                      .toInt(),
            before + 2);
        ScriptedRunUi done;
        done.choices = {1, 0};
        EXPECT_EQ(ticketRun ? tickets.Start(params(), done) : vouchers.Start(params(), done),
            TDmElaboraFatture::Outcome::MadeDefinitive);
        // The two counters have to meet again here, since the next pass reads its starting number
        // from T_numfatture.
        EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM Tab_numf")).toInt(),
            scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt());
    }
}

TEST_P(InvoiceRunsTogether, ACustomerWithoutAVatRateTakesThatOfTheMeal)
{
    // Customer 5 has no VAT code; its first sale is a meal at 10 %. Customer 7's code 4
    // is a rate and stays.
    db->exec(QStringLiteral("UPDATE Tab_cli SET IVA = NULL WHERE ID = 5"));
    db->exec(QStringLiteral("UPDATE Tab_cli SET IVA = 4 WHERE ID = 7"));
    db->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (10, 10)"));
    db->exec(QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE, IVA) VALUES (31, "
                            "'Cotoletta', 10), (70, 'Acqua', 4)"));
    // Sale 101 mixes a meal at 10 % for 8.0 with water at 4 % for 2.0, which add up to its badge
    // amount of 10.00. The invoice has to take the rate of the meal, not that of the water.
    db->exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                            "QTAORDINATA, PREZZOUNITARIO) VALUES (101, 1, 1, 31, 1, 8.0), "
                            "(101, 1, 2, 70, 1, 2.0), (104, 1, 1, 70, 1, 9.0)"));
    TDmElaboraFatture vouchers(db.get());
    ScriptedRunUi ui;
    ASSERT_EQ(vouchers.Start(params(), ui), TDmElaboraFatture::Outcome::Invoiced);
    EXPECT_EQ(rows(QStringLiteral("SELECT CLIENTE, IVA1 FROM M_FatturaT ORDER BY CLIENTE"),
                  {QStringLiteral("CLIENTE"), QStringLiteral("IVA1")}),
        (QStringList {"5|10.00", "7|4.00"}));
    // NULL is tested on its own because IVA <> 10 is not true for a NULL rate, and such a line
    // would go uncounted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaD WHERE CLIENTE = 5 AND "
                                    "(IVA IS NULL OR IVA <> 10)"))
                  .toInt(),
        0);
}

TEST_P(InvoiceRunsTogether, NothingToInvoiceSaysWhyOnlyWhatIsTrue)
{
    // Returns the text of the refusal, or "accettato" when the run goes through, so an unexpected
    // success shows up as a wrong string.
    const auto refusal = [](const std::function<void()> &start) {
        try {
            start();
        } catch (const EDataFatture &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("accettato");
    };
    TDmElaboraFatture vouchers(db.get());
    TDmFatturaTicket tickets(db.get(), QStringLiteral("ZARP"));
    ScriptedRunUi ui;
    // No relationship code of affiliated customers: nothing was ever invoiced.
    db->exec(QStringLiteral("UPDATE Cliente SET RAPPCONVENZIONATO = NULL"));
    EXPECT_EQ(
        refusal([&] { vouchers.Start(params(), ui); }), TDmElaboraFatture::NoAffiliatedCustomers);
    // No ticket activity, no ticket invoice ever.
    db->exec(QStringLiteral("DELETE FROM ATTTICKET"));
    EXPECT_EQ(refusal([&] { tickets.Start(params(), ui); }),
        QStringLiteral("Nessun ticket da fatturare fino al 31/01/2026"));
    // Once invoices were made definitive and nothing is left, that is what is said.
    db->exec(QStringLiteral("UPDATE Cliente SET RAPPCONVENZIONATO = 'C'"));
    // The sales get definitive marks by hand, on the part that has an amount, so the voucher run
    // finds nothing open.
    db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABADGE = 1 WHERE IMPBADGE <> 0"));
    db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABUONO = 1 WHERE IMPBUONO <> 0"));
    // ATTTICKET is still empty as in the ticket refusal above; with a definitive ticket invoice on
    // record the same emptiness gets the other message.
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                            "FTTIPOELABORAZIONE, FT_TIPOSTAMPA) VALUES (2026, 1, 3, 'D', 'T')"));
    EXPECT_EQ(refusal([&] { vouchers.Start(params(), ui); }),
        QStringLiteral("Tutte le fatture sono definitive"));
    EXPECT_EQ(refusal([&] { tickets.Start(params(), ui); }),
        QStringLiteral("Tutte le fatture sono definitive"));
    EXPECT_TRUE(ui.said.isEmpty());
}

TEST_P(InvoiceRunsTogether, TheEndOfARunSaysWhichSalesItLeftOut)
{
    // A voucher of customer 9, who is not affiliated, and meal tickets taken at the till,
    // which the activities edition does not invoice.
    const QDateTime at(QDate(2026, 1, 9), QTime(13, 0));
    addSale({105, at, 15, 0, 0, 9, 12.00});
    // Two tickets at 5.29 make 10.58. The voucher run invoices sale 102, whose customer 5 is
    // affiliated, and leaves out 105 alone, while the ticket run reports both 102 and 105.
    db->exec(QStringLiteral("UPDATE Venditat SET DITTATICKET1 = 3, TICKETIMPUNITARIO1 = 5.29, "
                            "NUMEROTICKET1 = 2, IMPTICKET = 10.58 WHERE PROGRESSIVO IN (102, "
                            "105)"));
    struct Case {
        bool tickets;
        const char *said;
    };
    const Case cases[] = {
        {false,
            "Vendite del periodo lasciate fuori: 1 (buoni o badge di clienti non "
            "convenzionati)"},
        {true,
            "Vendite del periodo lasciate fuori: 2 (ticket presi in cassa: con DBName ZARP "
            "si fatturano i ticket delle attività)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tickets ? "ticket" : "buoni e badge");
        ScriptedRunUi ui;
        // The second case finds the provisional voucher invoices of the first and needs the answer
        // 0 to go on.
        ui.choices = {0};
        if (c.tickets) {
            TDmFatturaTicket tickets(db.get(), QStringLiteral("ZARP"));
            ASSERT_EQ(tickets.Start(params(), ui), TDmFatturaTicket::Outcome::Invoiced);
        } else {
            TDmElaboraFatture vouchers(db.get());
            ASSERT_EQ(vouchers.Start(params(), ui), TDmElaboraFatture::Outcome::Invoiced);
        }
        ASSERT_FALSE(ui.said.isEmpty());
        // The note has to be the last line of the closing message, hence the line break in front
        // of it.
        EXPECT_TRUE(ui.said.last().endsWith(QLatin1Char('\n') + QString::fromUtf8(c.said)))
            << ui.said.last().toStdString();
    }
    // Nothing left out, nothing said.
    EXPECT_EQ(TDmElaboraFatture::LeftOutText(0), QString());
}

DESK_DB_INSTANTIATE(InvoiceRunsTogether);

} // namespace
