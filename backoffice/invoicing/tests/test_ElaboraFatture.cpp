/*
 * Runs the voucher and badge invoicing of TDmElaboraFatture on a database and compares the
 * invoices, the marks on the sales and the numerators it leaves with rows worked out by hand. Each
 * test puts in its sales, fills the parameters and passes a ScriptedRunUi, which supplies the
 * answers and records the messages. The first Start writes a provisional run; a later Start finds
 * it open and replaces it, leaves it or makes it definitive, as the scripted choices say. The
 * order of the calls within a test therefore matters, and so does the state left by the call
 * before.
 */
#include "Database.h"
#include "InvoicingFixture.h"
#include "TDmElaboraFatture.h"

namespace {

// One day after the movements date in params(), so a sale made on the invoice date itself, such as
// 109, must stay out of the run.
const QDate kInvoiceDate(2026, 3, 1);

// The customers are not inserted here. The expected rows count on 5 to 8 being affiliated and 9
// not, and on rates such as IVA 4 and SCONTO 5 for customer 7, so a change to the shared customer
// data shifts them.
class ElaboraFatture : public InvoicingTest {
protected:
    // Sales of January and February; one in March, after the movements date.
    void addTwoMonths()
    {
        // Noon keeps a sale clear of both ends of its day. Only 106 and 109 pass an hour, since
        // they stand on either side of the movements date.
        const auto at = [](int month, int day, int hour = 12) {
            return QDateTime(QDate(2026, month, day), QTime(hour, 0));
        };
        // The values are sale number, time, receipt number, badge customer and amount, voucher
        // customer and amount, badge code and, where given, document type. A customer of 0 means
        // that the sale has no such part.
        addSale({101, at(1, 5), 11, 7, 10.00, 0, 0, 1001});
        addSale({102, at(1, 6), 12, 0, 0, 5, 8.50});
        // Badge of 5, vouchers of 7.
        addSale({103, at(1, 7), 13, 5, 12.30, 7, 4.00, 1001});
        // Both parts paid by 5.
        addSale({104, at(1, 8), 14, 5, 6.00, 5, 3.00, 2002});
        // 9 is not affiliated.
        addSale({105, at(1, 9), 15, 0, 0, 9, 20.00});
        // The only sale of 8, so its 2.50 makes a whole invoice. It is also what remains when a
        // test shuts out 5 and 7 and keeps receipts 12 to 16.
        addSale({110, at(1, 10), 16, 0, 0, 8, 2.50});
        // The last evening of the movements is in.
        addSale({106, at(2, 28, 23), 21, 7, 5.00, 0, 0, 1001});
        // Receipt number 0 would keep this sale out, as it does 108; the type SC brings it in as a
        // fiscal receipt.
        addSale({107, at(2, 4), 0, 6, 7.00, 0, 0, 3003, QStringLiteral("SC")});
        // Neither a receipt nor a fiscal receipt.
        addSale({108, at(2, 5), 0, 6, 9.00, 0, 0, 3003});
        // Ten hours after 106 and already past the period. The February runs leave it unmarked,
        // and the definitive test later invoices it as number 62.
        addSale({109, at(3, 1, 9), 22, 7, 50.00, 0, 0, 1001});
    }

    // One invoice series for the venue: the run's own numerator stands at 40, the
    // customer invoices' at 57.
    void oneNumbering()
    {
        // The two counters differ, so the first invoice number shows which one a run continued: 58
        // after the customer invoices, 41 after the run's own numerator.
        db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
        db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 40"));
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (57)"));
    }

    ElaboraFattureParams params(int mode = 0)
    {
        // Customers, receipt range and forced numerator keep their defaults, which gives the
        // widest run: with the sales of addTwoMonths() it invoices 5, 6, 7 and 8.
        ElaboraFattureParams p;
        p.invoiceDate = kInvoiceDate;
        p.movementsDate = QDate(2026, 2, 28);
        p.summingMode = mode;
        return p;
    }

    // Columns come back joined by a bar, with a null shown as a dash. Ordering by year before
    // number puts an invoice of 2025 ahead of those of 2026, whatever their numbers.
    QStringList headers()
    {
        return rows(QStringLiteral("SELECT ANNO, NUMEROFATTURA, CLIENTE, DATAOPERAZIONE, "
                                   "LORDOIVA1, IVA1, SCONTO, FTTIPOELABORAZIONE, FT_TIPOSTAMPA, "
                                   "FT_STAMPA FROM M_FatturaT ORDER BY ANNO, NUMEROFATTURA"),
            {"ANNO", "NUMEROFATTURA", "CLIENTE", "DATAOPERAZIONE", "LORDOIVA1", "IVA1", "SCONTO",
                "FTTIPOELABORAZIONE", "FT_TIPOSTAMPA", "FT_STAMPA"});
    }
    // The columns ending in PRO hold the numbers of a provisional run, the last two those of a
    // definitive one, with badge before voucher in both pairs. For example 103|3|2|-|- is a sale
    // whose badge part is on provisional invoice 3 and whose voucher part is on 2.
    QStringList marks()
    {
        return rows(QStringLiteral("SELECT PROGRESSIVO, NR_FATTURABADGEPRO, NR_FATTURABUONOPRO, "
                                   "NR_FATTURABADGE, NR_FATTURABUONO FROM Venditat "
                                   "ORDER BY PROGRESSIVO"),
            {"PROGRESSIVO", "NR_FATTURABADGEPRO", "NR_FATTURABUONOPRO", "NR_FATTURABADGE",
                "NR_FATTURABUONO"});
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL; the callers pass
    // literals.
    int count(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM ") + QLatin1String(table)).toInt();
    }
};

TEST_P(ElaboraFatture, RefusesBadInputsBeforeWritingAnything)
{
    addTwoMonths();
    TDmElaboraFatture dm(db.get());
    // Each change spoils one field of otherwise valid parameters, so the message can be traced to
    // that field.
    struct Case {
        const char *name;
        std::function<void(ElaboraFattureParams &)> change;
        QString message;
    };
    // 27 February is one day before the movements date; equal dates are accepted, as the March run
    // further down shows. Customer 9 is a different case: the input is well formed, but its only
    // sale, 105, is of a customer who is not affiliated, so nothing remains to invoice.
    const QList<Case> cases {
        {"fattura prima dei movimenti",
            [](ElaboraFattureParams &p) { p.invoiceDate = QDate(2026, 2, 27); },
            QStringLiteral("Attenzione la data di emissione fattura deve essere maggiore o "
                           "uguale alla data dei movimenti")},
        {"data fattura errata", [](ElaboraFattureParams &p) { p.invoiceDate = QDate(); },
            QStringLiteral("ATTENZIONE!!! Data fatture errata o mancante")},
        {"solo a:", [](ElaboraFattureParams &p) { p.receiptTo = 14; },
            QStringLiteral("ATTENZIONE!!! Estremo mancante nel range delle ricevute!")},
        {"solo cliente non convenzionato",
            [](ElaboraFattureParams &p) { p.customers = QStringLiteral("9"); },
            QStringLiteral("Tutte le fatture sono definitive")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ElaboraFattureParams p = params();
        c.change(p);
        ScriptedRunUi ui;
        try {
            dm.Start(p, ui);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
        // All the cases share one database, so a header left by one refusal would show up in the
        // next case too. The empty message list shows that the refusal travels in the exception
        // and not through the interface.
        EXPECT_EQ(count("M_FatturaT"), 0);
        EXPECT_TRUE(ui.said.isEmpty()) << ui.said.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(ElaboraFatture, ProvisionalRunWritesOneContiguousInvoicePerAffiliatedCustomer)
{
    addTwoMonths();
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    // The 58,30 in the message is the sum of the four invoices checked below: 7.00 + 19.00 + 29.80
    // + 2.50.
    EXPECT_EQ(dm.Start(params(), ui), TDmElaboraFatture::Outcome::Invoiced);
    // The run says what it made, and that it left out the voucher of customer 9, who is
    // not affiliated.
    EXPECT_EQ(ui.said,
        QStringList {QStringLiteral(
            "info:Elaborazione terminata con successo\nFatture: 4 per un totale di 58,30\n"
            "Vendite del periodo lasciate fuori: 1 (buoni o badge di clienti non "
            "convenzionati)")});
    // Eight of the ten sales are walked through, as 108 and 109 do not qualify. Sale 105 counts as
    // a step although it gives no invoice line.
    EXPECT_EQ(ui.lastProgress, 8);
    EXPECT_EQ(ui.lastMaximum, 8);

    // 5 is met as the badge customer of 103 after its own invoice, then 7 goes back to
    // its earlier invoice, and 8 takes the number after the highest one taken.
    EXPECT_EQ(headers(),
        (QStringList {"2026|1|6|2026-03-01|7.00|22.00|0.00|P|B|N",
            "2026|2|7|2026-03-01|19.00|4.00|5.00|P|B|N",
            "2026|3|5|2026-03-01|29.80|10.00|2.00|P|B|N",
            "2026|4|8|2026-03-01|2.50|10.00|0.00|P|B|N"}));
    // The line numbers follow the order in which the sales are taken, which fits voucher customer
    // first and badge customer second: 107, 101 and 106 have no voucher, then come 102 and 104 for
    // 5, 103 for 7 and 110 for 8. That is why 103 gives the last line of both invoice 2 and
    // invoice 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMEROFATTURA, NR_RIGA, CLIENTE, NR_RICEVUTA, "
                                  "DATARICEVUTA, IMPORTO, IVA, CODICEBADGE, NUMEROPERAZIONE "
                                  "FROM M_FatturaD ORDER BY NUMEROFATTURA, NR_RIGA"),
                  {"NUMEROFATTURA", "NR_RIGA", "CLIENTE", "NR_RICEVUTA", "DATARICEVUTA", "IMPORTO",
                      "IVA", "CODICEBADGE", "NUMEROPERAZIONE"}),
        (QStringList {"1|1|6|0|2026-02-04|7.00|22.00|3003|107",
            // The fiscal receipts' summary per badge.
            "1|2|6|0|3000-12-31|7.00|22.00|3003|-", "2|1|7|11|2026-01-05|10.00|4.00|1001|101",
            "2|2|7|21|2026-02-28|5.00|4.00|1001|106", "2|3|7|13|2026-01-07|4.00|4.00|1001|103",
            "3|1|5|12|2026-01-06|8.50|10.00|-|102", "3|2|5|14|2026-01-08|6.00|10.00|2002|104",
            "3|3|5|14|2026-01-08|3.00|10.00|2002|104", "3|4|5|13|2026-01-07|12.30|10.00|1001|103",
            "4|1|8|16|2026-01-10|2.50|10.00|-|110"}));
    // Sale 104 has 3 in both columns because 5 pays both parts, while 103 is split between two
    // invoices. Sales 105, 108 and 109 must stay unmarked.
    EXPECT_EQ(marks(),
        (QStringList {"101|2|-|-|-", "102|-|3|-|-", "103|3|2|-|-", "104|3|3|-|-", "105|-|-|-|-",
            "106|2|-|-|-", "107|1|-|-|-", "108|-|-|-|-", "109|-|-|-|-", "110|-|4|-|-"}));
    // The provisional run moves IDPROVVISORIO to its last number, while ID waits at 0 until the
    // run is made definitive.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 0);
}

TEST_P(ElaboraFatture, CustomerListAndReceiptRangeNarrowTheRun)
{
    addTwoMonths();
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    ElaboraFattureParams p = params();
    // Only 7: of the shared sale 103 only its voucher part.
    p.customers = QStringLiteral(" ,7, ");
    // The blanks and empty entries around the 7 must not count as customers. The total of 19.00 is
    // 10.00 from 101, 5.00 from 106 and the 4.00 voucher of 103.
    dm.Start(p, ui);
    EXPECT_EQ(headers(), QStringList {"2026|1|7|2026-03-01|19.00|4.00|5.00|P|B|N"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_FATTURABADGEPRO AS V FROM Venditat WHERE "
                                    "PROGRESSIVO = 103"))
                  .isNull(),
        true);

    // Everyone but 5 and 7, receipts 12 to 16: the vouchers of 8 only.
    ScriptedRunUi again;
    // The run for 7 is still open here. No choice is scripted, and the start replaces that run, so
    // the numbering begins at 1 again.
    p.customers = QStringLiteral("5, 7");
    p.exclusion = true;
    // Sales 102, 103 and 104 are in this range but belong to 5 and 7, and 105 belongs to 9.
    // Customer 6 is not excluded by the list, yet its sale 107 has receipt number 0 and so falls
    // outside the range.
    p.receiptFrom = 12;
    p.receiptTo = 16;
    dm.Start(p, again);
    EXPECT_EQ(headers(), QStringList {"2026|1|8|2026-03-01|2.50|10.00|0.00|P|B|N"});
}

TEST_P(ElaboraFatture, LineSummingModes)
{
    const auto at = [](int day) { return QDateTime(QDate(2026, 1, day), QTime(13, 0)); };
    // Six sales of one customer on two badges give six detail lines, so the summary lines start at
    // 7 in each mode.
    addSale({201, at(2), 11, 7, 10.00, 0, 0, 1001});
    addSale({202, at(3), 12, 7, 5.00, 0, 0, 1001});
    addSale({203, at(4), 13, 7, 2.50, 0, 0, 1001});
    addSale({204, at(5), 14, 7, 4.00, 0, 0, 1002});
    addSale({205, at(6), 0, 7, 3.00, 0, 0, 1002, QStringLiteral("SC")});
    addSale({206, at(7), 0, 7, 3.00, 0, 0, 1002, QStringLiteral("SC")});
    struct Case {
        int mode;
        QStringList summaries; // NR_RIGA|NR_RICEVUTA|CODICEBADGE|IMPORTO|DATARICEVUTA
    };
    // Mode 1 adds one summary per receipt with the receipt's own number and date. Mode 2 adds one
    // per badge, such as 17.50 = 10.00 + 5.00 + 2.50 for 1001, under number 2000000000 and the
    // year 3000. Fiscal receipts keep number 0 and come last: 3.00 + 3.00 = 6.00. Badge 1002 comes
    // before 1001, and the receipts run downwards from 14 to 11.
    for (const Case &c : {
             // Fiscal receipts are summed per badge whatever the mode.
             Case {0, {"7|0|1002|6.00|3000-12-31"}},
             Case {1,
                 {"7|14|1002|4.00|2026-01-05", "8|13|1001|2.50|2026-01-04",
                     "9|12|1001|5.00|2026-01-03", "10|11|1001|10.00|2026-01-02",
                     "11|0|1002|6.00|3000-12-31"}},
             Case {2,
                 {"7|2000000000|1002|4.00|3000-12-31", "8|2000000000|1001|17.50|3000-12-31",
                     "9|0|1002|6.00|3000-12-31"}},
         }) {
        SCOPED_TRACE(c.mode);
        TDmElaboraFatture dm(db.get());
        ScriptedRunUi ui;
        // Every round after the first throws the last one away first.
        dm.Start(params(c.mode), ui);
        // NUMEROPERAZIONE holds the sale number on a detail line and is null on a summary line,
        // which is how the two queries tell them apart.
        EXPECT_EQ(rows(QStringLiteral("SELECT NR_RIGA, NR_RICEVUTA, CODICEBADGE, IMPORTO, "
                                      "DATARICEVUTA FROM M_FatturaD WHERE NUMEROPERAZIONE IS NULL "
                                      "ORDER BY NR_RIGA"),
                      {"NR_RIGA", "NR_RICEVUTA", "CODICEBADGE", "IMPORTO", "DATARICEVUTA"}),
            c.summaries);
        // The detail lines stay.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaD WHERE "
                                        "NUMEROPERAZIONE IS NOT NULL"))
                      .toInt(),
            6);
    }
}

TEST_P(ElaboraFatture, DefinitiveStepContinuesTheSaleInvoiceNumbering)
{
    addTwoMonths();
    oneNumbering();
    TDmElaboraFatture dm(db.get());
    EXPECT_TRUE(dm.UnifiedNumbering());
    ScriptedRunUi ui;
    dm.Start(params(), ui);
    // The run first brings ID from 40 up to 57, the last customer invoice, and numbers its four
    // invoices 58 to 61 from there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(NUMEROFATTURA) AS V FROM M_FatturaT")).toInt(), 58);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 57);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt(), 61);

    // Second start: look at the data, then make them definitive.
    ScriptedRunUi second;
    // The answers are positions in the choices offered: 1 picks the view of the data, and the 0
    // after the listing asks for the definitive step.
    second.choices = {1, 0};
    EXPECT_EQ(dm.Start(params(), second), TDmElaboraFatture::Outcome::MadeDefinitive);
    ASSERT_EQ(second.listings.size(), 1);
    EXPECT_EQ(second.listings[0].dateFrom, kInvoiceDate);
    EXPECT_EQ(second.listings[0].kind, QStringLiteral("B"));
    EXPECT_EQ(second.said.first(),
        QStringLiteral("scelta:E' presente un'elaborazione provvisoria Buoni\\Badge\n\rche verrà "
                       "cancellata con l'attuale elaborazione.|Proseguire|Visualizzare i dati"));
    EXPECT_EQ(second.said.last(),
        QStringLiteral(
            "info:Elaborazione terminata con successo\nFatture: 4 per un totale di 58,30"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FTTIPOELABORAZIONE = 'D'"))
                  .toInt(),
        4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 61);
    // One numbering: the sale invoices go on after the last customer invoice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM Tab_numf")).toInt(), 61);
    // The numbers move unchanged from the provisional columns to the definitive ones, and the
    // provisional ones are emptied. These are the marks of a run counted from 1 with 57 added: 107
    // has 58 and 110 has 61.
    EXPECT_EQ(marks(),
        (QStringList {"101|-|-|59|-", "102|-|-|-|60", "103|-|-|60|59", "104|-|-|60|60",
            "105|-|-|-|-", "106|-|-|59|-", "107|-|-|58|-", "108|-|-|-|-", "109|-|-|-|-",
            "110|-|-|-|61"}));

    // Nothing is left to invoice up to February; March's sale goes on from 62.
    ScriptedRunUi third;
    // Sales 105 and 108 still have no number, but they cannot be invoiced and so do not count as
    // work left over.
    EXPECT_THROW(dm.Start(params(), third), EDataFatture);
    ElaboraFattureParams march = params();
    march.invoiceDate = march.movementsDate = QDate(2026, 3, 31);
    dm.Start(march, third);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLIENTE AS V FROM M_FatturaT WHERE NUMEROFATTURA = "
                                    "62 AND FTTIPOELABORAZIONE = 'P'"))
                  .toInt(),
        7);
    // A definitive invoice of the customer on that date refuses a run for the customer.
    ScriptedRunUi fourth;
    fourth.choices = {1, 0};
    dm.Start(march, fourth);
    ElaboraFattureParams again = march;
    again.customers = QStringLiteral("7");
    // Gives customer 7 something new to invoice in March, so that the refusal cannot be put down
    // to an empty period.
    addSale({111, QDateTime(QDate(2026, 3, 20), QTime(12, 0)), 30, 7, 1.00, 0, 0, 1001});
    try {
        dm.Start(again, fourth);
        ADD_FAILURE() << "accepted";
    } catch (const EDataFatture &e) {
        EXPECT_STREQ(e.what(), "La fattura del cliente è già definitiva");
    }
}

TEST_P(ElaboraFatture, ForcedNumeratorKeepsTheCustomerNumberingApart)
{
    addTwoMonths();
    oneNumbering();
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    ElaboraFattureParams p = params();
    // The venue still has one numbering, but this flag makes the run go on from its own 40 and
    // leave the customer invoices' 57 aside.
    p.forceNumerator = true;
    dm.Start(p, ui);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(NUMEROFATTURA) AS V FROM M_FatturaT")).toInt(), 41);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 40);
}

TEST_P(ElaboraFatture, DeletionRestoresEveryProvisionalField)
{
    addTwoMonths();
    // A definitive invoice of an earlier year, which the deletion must spare. The columns not
    // filled here are the dashes in its expected row.
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                            "FTTIPOELABORAZIONE, FT_TIPOSTAMPA) VALUES (2025, 99, 5, 'D', 'B')"));
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    dm.Start(params(), ui);
    const QStringList firstRun = headers();
    // A provisional ticket run's numbers on the sales, deposits and activities.
    db->exec(
        QStringLiteral("UPDATE Venditat SET NR_FATTURATICKET2PRO = 9 WHERE PROGRESSIVO = 105"));
    db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                            "NR_FATTURATICKET1PRO, NR_FATTURATICKET4PRO) VALUES (5, :AT, 9, 9)"),
        {{QStringLiteral("AT"), QDateTime(QDate(2026, 1, 3), QTime(9, 0))}});
    db->exec(QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, DITTATICKET, "
                            "NR_FATTURADITTEPROVV) VALUES (2026, 1, 3, 4, 9)"));

    // The voucher run wrote none of the ticket numbers set by hand above. Finding them emptied too
    // shows that the deletion clears the provisional marks of both kinds of run, on sales,
    // deposits and activities.
    dm.DeleteProvisionalRun(ui);
    EXPECT_EQ(headers(), QStringList {"2025|99|5|-|-|-|-|D|B|-"});
    EXPECT_EQ(count("M_FatturaD"), 0);
    EXPECT_EQ(
        scalar(QStringLiteral(
                   "SELECT COUNT(*) AS V FROM Venditat WHERE NR_FATTURABADGEPRO IS NOT NULL OR "
                   "NR_FATTURABUONOPRO IS NOT NULL OR NR_FATTURATICKET2PRO IS NOT NULL"))
            .toInt(),
        0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Versamenti WHERE "
                                    "NR_FATTURATICKET1PRO IS NOT NULL OR NR_FATTURATICKET4PRO IS "
                                    "NOT NULL"))
                  .toInt(),
        0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NR_FATTURADITTEPROVV AS V FROM ATTTICKET")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt(), 0);

    // "Proseguire" over an open run throws it away and writes the same run again.
    dm.Start(params(), ui);
    ScriptedRunUi again;
    again.choices = {0};
    EXPECT_EQ(dm.Start(params(), again), TDmElaboraFatture::Outcome::Invoiced);
    // The first row is the invoice of 2025, so mid(1) compares the new run alone. The rows can
    // match because the deletion put IDPROVVISORIO back to 0 and the numbers start from 1 again.
    EXPECT_EQ(headers().mid(1), firstRun.mid(1));
    EXPECT_EQ(count("M_FatturaD"), 10);
}

TEST_P(ElaboraFatture, ViewingTheDataAndLeavingChangesNothing)
{
    addTwoMonths();
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    dm.Start(params(), ui);
    const QStringList before = headers();
    // Two ways out after the listing: {1, 1} turns down the definitive step, {1, 0} asks for it
    // and then refuses the confirmation. The run has to survive the first round to be found open
    // in the second.
    for (const QList<int> &choices : {QList<int> {1, 1}, QList<int> {1, 0}}) {
        ScriptedRunUi look;
        look.choices = choices;
        look.confirmations = {false};
        EXPECT_EQ(dm.Start(params(), look), TDmElaboraFatture::Outcome::LeftOpen);
        EXPECT_EQ(headers(), before);
    }
}

TEST_P(ElaboraFatture, ARunFailingHalfWayLeavesNothing)
{
    addTwoMonths();
    TDmElaboraFatture dm(db.get());
    ScriptedRunUi ui;
    dm.Start(params(), ui);
    // The next run fails at the first voucher part, after badge parts were written.
    db->exec(QStringLiteral("ALTER TABLE Venditat RENAME COLUMN NR_FATTURABUONOPRO TO "
                            "NR_FATTURABUONOPRX"));
    // The column was renamed by plain SQL, so what the Database object has cached of the schema
    // must be dropped for the run to meet the new name.
    db->invalidateSchemaCache();
    const QStringList before = headers();
    ScriptedRunUi again;
    again.choices = {0};
    try {
        dm.Start(params(), again);
        ADD_FAILURE() << "the run reported success";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Elaborazione interrotta: nessuna fattura è stata registrata")))
            << e.what();
    }
    EXPECT_FALSE(again.said.contains(QStringLiteral("info:Elaborazione terminata con successo")));
    // The open run is still the one before, deletion included.
    EXPECT_EQ(headers(), before);
    EXPECT_EQ(count("M_FatturaD"), 10);
    // marks() cannot be used here, because it selects the column that has just been renamed. Sale
    // 107 has only a badge part, and its mark from the first run must be back at 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_FATTURABADGEPRO AS V FROM Venditat WHERE "
                                    "PROGRESSIVO = 107"))
                  .toInt(),
        1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt(), 4);
}

TEST_P(ElaboraFatture, NumberingAcrossYears)
{
    // The year comes from the numerator, not from the invoice date.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 12, ANNO = 2025"));
    addSale({301, QDateTime(QDate(2026, 1, 20), QTime(12, 0)), 11, 7, 10.00, 0, 0, 1001});
    TDmElaboraFatture dm(db.get());
    ElaboraFattureParams p = params();
    // The run of the month ending on that day, looked at, then made definitive.
    const auto invoiceMonth = [&](const QDate &end) {
        // p is captured by reference, so both dates keep the latest month after the call. The
        // first Start finds no open run and needs no answer.
        p.invoiceDate = p.movementsDate = end;
        ScriptedRunUi look;
        dm.Start(p, look);
        ScriptedRunUi definitive;
        definitive.choices = {1, 0};
        dm.Start(p, definitive);
    };
    // ID 12 of 2025 gives invoice 13 of 2025, although its date is 31 January 2026.
    invoiceMonth(QDate(2026, 1, 31));
    // The new year set by hand starts again from 1 beside last year's invoices.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 0, IDPROVVISORIO = 0, ANNO = 2026"));
    addSale({302, QDateTime(QDate(2026, 2, 2), QTime(12, 0)), 12, 7, 5.00, 0, 0, 1001});
    // Sale 301 already has a definitive number, so this run holds only the 5.00 of 302.
    invoiceMonth(QDate(2026, 2, 28));
    EXPECT_EQ(headers(),
        (QStringList {"2025|13|7|2026-01-31|10.00|4.00|5.00|D|B|N",
            "2026|1|7|2026-02-28|5.00|4.00|5.00|D|B|N"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 1);
}

// TEST_P only defines the tests; none of them runs until the suite is instantiated, and that has
// to be done where the class name is visible.
DESK_DB_INSTANTIATE(ElaboraFatture);

} // namespace
