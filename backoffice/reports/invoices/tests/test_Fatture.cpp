/*
 * Checks invoice printing from the arithmetic up to whole runs. The first tests call the
 * calculation and text functions on plain values, without a database. The next group stores
 * headers and lines, sends the reports to a recording output and inspects the page texts, item
 * positions and print marks, then confirms provisional runs. The last group keeps the invoices in
 * a second database and checks that the runs write where the reports read, while the sales stay in
 * the main one.
 */
#include "Database.h"
#include "DatabaseSchema.h"
#include "InvoicingFixture.h"
#include "OperationError.h"
#include "ReportOutput.h"
#include "SqlHelpers.h"
#include "TDmFatturaTicket.h"
#include "TDmPrintFatture.h"
#include "TDmRpFatture.h"
#include "TRpFatture.h"
#include "TestSupport.h"

#include <QImage>
#include <QSqlQuery>
#include <gtest/gtest.h>

// --- The calculated fields ---

TEST(FattureCalcoli, TotalsTakeTheVatOutOfTheDiscountedTotal)
{
    struct Case {
        double lordo, sconto, aliquota, scontato, imponibile;
    };
    // The discount comes off first, then the VAT is taken out of what is left. For 100 with 2%
    // discount and 10% VAT: 100 - 2 = 98, and 98 / 1.10 = 89.09 after rounding to cents. With a
    // rate of 0 the taxable amount equals the discounted total, as 47.5 shows.
    for (const Case &c : {Case {110, 0, 10, 110, 100}, Case {100, 2, 10, 98, 89.09},
             Case {33.33, 0, 22, 33.33, 27.32}, Case {50, 5, 0, 47.5, 47.5}}) {
        FatturaTestata t;
        t.lordo = c.lordo;
        t.sconto = c.sconto;
        t.aliquota = c.aliquota;
        CalcolaTotaliFattura(t);
        EXPECT_DOUBLE_EQ(t.totaleScontato, c.scontato) << c.lordo;
        EXPECT_DOUBLE_EQ(t.imponibile, c.imponibile) << c.lordo;
        // The VAT is what remains after the rounded taxable amount, 98 - 89.09 = 8.91, so the two
        // parts add up to the total. The comparison allows for binary fractions.
        EXPECT_NEAR(t.imponibile + t.iva, t.totaleScontato, 1e-9) << c.lordo;
    }
}

TEST(FattureCalcoli, DisplayedNumberAddressAndTaxLines)
{
    // A plain series letter goes before the number, followed by a backslash, while a letter that
    // brings its own slash or backslash goes after it. The last argument adds the year. Kind "C"
    // ignores the letter, and an empty letter leaves the bare number.
    EXPECT_EQ(NumeroFatturaStampato(7, 2024, "B", "A", true), QStringLiteral("A \\ 7 /2024"));
    EXPECT_EQ(NumeroFatturaStampato(7, 2024, "B", "/A", true), QStringLiteral("7 /A /2024"));
    EXPECT_EQ(NumeroFatturaStampato(125, 2024, "T", "\\B", false), QStringLiteral("125 \\B"));
    EXPECT_EQ(NumeroFatturaStampato(7, 2024, "C", "A", true), QStringLiteral("7 /2024"));
    EXPECT_EQ(NumeroFatturaStampato(7, 2024, "B", "", false), QStringLiteral("7"));

    // The postal code may be stored as a number, so it is padded to five digits: 123 becomes
    // 00123. A missing code or province drops out together with its space or brackets.
    EXPECT_EQ(RigaIndirizzo(123, "Roma", "RM"), QStringLiteral("00123 Roma (RM)"));
    EXPECT_EQ(RigaIndirizzo(QVariant(), "Roma", ""), QStringLiteral("Roma"));

    // Two different codes are printed side by side. Equal codes, or a missing fiscal code, give
    // the joint caption with the VAT number once, and a fiscal code alone gets its own caption.
    EXPECT_EQ(RigaPivaCf("0123", "RSSMRA"), QStringLiteral("P.IVA / C.F. 0123 / RSSMRA"));
    EXPECT_EQ(RigaPivaCf("0123", "0123"), QStringLiteral("P.IVA e C.F. 0123"));
    EXPECT_EQ(RigaPivaCf("0123", ""), QStringLiteral("P.IVA e C.F. 0123"));
    EXPECT_EQ(RigaPivaCf("", "RSSMRA"), QStringLiteral("Cod.Fisc. RSSMRA"));
    EXPECT_EQ(RigaPivaCf("", ""), QStringLiteral("P.IVA / C.F. "));
}

TEST(FattureCalcoli, LineDescriptionsByKind)
{
    // Only service 3 has a name; other codes give an empty text, which makes the description fall
    // back to its standard wording.
    const auto service = [](int code) { return code == 3 ? QStringLiteral("Pranzo") : QString(); };
    const QVariant day = QDate(2026, 3, 4);
    struct Case {
        const char *kind;
        QVariant receipt, badge, operation;
        int servizio;
        QVariant note;
        const char *expected;
    };
    // The order of choice: a note beats everything, then the kind decides. For kind "B" a receipt
    // number gives "Ricevuta", and the special number 2000000000 marks a group line, printed
    // without number or date. With receipt 0 a named service comes next, and "Scontrino" is the
    // last resort. Its date and operation appear only when the operation is not 0, its badge only
    // when that is not 0. An unknown kind gives an empty text.
    const QList<Case> cases {
        {"T", 5, 0, 0, 0, {}, "TicketRestaurant"},
        {"C", 0, {}, {}, 0, {}, "Pagamento anticipato per somministrazione di beni"},
        {"C", 0, {}, {}, 3, {}, "Pranzo"},
        {"O", 44, {}, {}, 0, {}, "Buono d'ordine nr. 44"},
        {"B", 12, 0, 9, 0, {}, "Ricevuta nr. 12 del 04/03/2026"},
        {"B", 12, 77, 9, 0, {}, "Ricevuta nr. 12 del 04/03/2026 - badge nr. 77"},
        {"B", 2000000000, 77, 0, 0, {}, "Ricevuta - badge nr. 77"},
        {"B", 0, 77, 9, 0, {},
            "Scontrino - badge nr. 77  - data emissione 04/03/2026  - nr. op. 9"},
        {"B", 0, 0, 9, 0, {}, "Scontrino - data emissione 04/03/2026  - nr. op. 9"},
        {"B", 0, 77, 0, 0, {}, "Scontrino - badge nr. 77"},
        {"B", 0, 0, 9, 3, {}, "Pranzo"},
        {"B", 12, 77, 9, 0, QStringLiteral("Testo mio"), "Testo mio"},
        {"X", 12, 0, 0, 0, {}, ""},
    };
    for (const Case &c : cases) {
        FatturaRiga r;
        r.nrRicevuta = c.receipt;
        r.codiceBadge = c.badge;
        r.numeroOperazione = c.operation;
        r.servizio = c.servizio;
        r.dataRicevuta = day;
        r.nota = c.note;
        EXPECT_EQ(DescrizioneRiga(QString::fromLatin1(c.kind), r, service),
            QString::fromUtf8(c.expected));
    }
    // The line texts editor gives a line without receipt the fiscal-receipt text always.
    FatturaRiga r;
    r.nrRicevuta = 0;
    r.codiceBadge = 0;
    r.numeroOperazione = 9;
    r.servizio = 3;
    r.dataRicevuta = day;
    // The same line with service 3 would read "Pranzo" without the last argument; passing true
    // skips the service name.
    EXPECT_EQ(DescrizioneRiga("B", r, service, true),
        QStringLiteral("Scontrino - data emissione 04/03/2026  - nr. op. 9"));
}

TEST(FattureCalcoli, ConventionAndDoubleDiscount)
{
    // Without a convention amount the results are 0, even though a gross of 120 is passed.
    const TotaliConvenzione none = CalcolaTotaliConvenzione(0, 120, 10, 10);
    EXPECT_EQ(none.lordo, 0);
    EXPECT_EQ(none.netto, 0);
    // The discount and the VAT work on the convention's 55, not on the gross of 120: 10% is 5.5,
    // the net is 49.5, and 49.5 / 1.10 = 45 leaves 4.5 of VAT.
    const TotaliConvenzione c = CalcolaTotaliConvenzione(55, 120, 10, 10);
    EXPECT_DOUBLE_EQ(c.lordo, 120);
    EXPECT_DOUBLE_EQ(c.sconto, 5.5);
    EXPECT_DOUBLE_EQ(c.netto, 49.5);
    EXPECT_DOUBLE_EQ(c.imponibile, 45);
    EXPECT_NEAR(c.iva, 4.5, 1e-9);

    // The second discount on 100 is 9.1, which leaves 90.9. VAT at 4% is added on top instead of
    // being taken out: 3.636 rounds to 3.64, for a total of 94.54.
    const TotaliDoppioSconto d = CalcolaDoppioSconto(100, 4);
    EXPECT_DOUBLE_EQ(d.sconto2, 9.1);
    EXPECT_DOUBLE_EQ(d.imponibile, 90.9);
    EXPECT_DOUBLE_EQ(d.iva, 3.64);
    EXPECT_DOUBLE_EQ(d.totale, 94.54);
}

// --- The reports on the invoice tables ---

namespace {
// The documents the reports send; print answers as told.
class RecordingOutput : public TInvoiceOutput {
public:
    QList<ReportDocument> previews, prints;
    bool confirm = true;
    bool printFromPreview = false; // the operator prints from the preview window
    std::function<void()> onPrint;
    // The answer tells the report whether the operator printed from the preview window; true makes
    // it mark the invoices just as a direct print does.
    bool preview(const ReportDocument &d) override
    {
        previews << d;
        return printFromPreview;
    }
    // The hook runs first, so a test can damage the database after the report was read. A refused
    // print is not recorded, which makes prints hold only the documents that went out.
    bool print(const ReportDocument &d, const QString &) override
    {
        if (onPrint)
            onPrint();
        if (confirm)
            prints << d;
        return confirm;
    }
};

// Texts standing on the same row share one line here, so a caption and its amount can be searched
// together, as in "TOTALE DA PAGARE 110,00".
QString joined(const ReportDocument &doc, int page)
{
    return doc.pageLines(page).join(QLatin1Char('\n'));
}
} // namespace

// Fixture for the reports: a venue with complete heading data, customer 5 for badge and deposit
// invoices and ticket issuer 3. The values are chosen so that each one can be recognised on the
// page.
class Fatture : public InvoicingTest {
protected:
    void seed() override
    {
        db->exec(QStringLiteral(
            "UPDATE Cliente SET RAGIONESOCIALE = 'Trattoria Da Gino', VIA = 'Via Roma 1', "
            "CAP = '00100', COMUNE = 'Roma', PROVINCIA = 'RM', TELEFONO = '06 123', "
            "PIVA = '01234567890', CD_CODICE_FISCALE = '01234567890', DD_LETTERA_FATT = 'A', "
            "FL_STAMPA_ANNO_FATTURA = 'S', CT_MESSAGGI_FATTURA = 1"));
        db->exec(QStringLiteral(
            "INSERT INTO T_MESSAGGI_FATTURA (ID, DESCRIZIONE) VALUES (1, 'Grazie e arrivederci')"));
        db->exec(
            QStringLiteral("INSERT INTO T_iva (ID, DESCRIZIONE, IVA) VALUES (10, 'IVA 10', 10)"));
        db->exec(QStringLiteral("INSERT INTO Tab_mpag (ID, DESCRIZIONE) VALUES ('B', 'Bonifico')"));
        db->exec(QStringLiteral("INSERT INTO Tab_Banca (ID, DESCRIZIONE, CD_IBAN) VALUES (1, "
                                "'Banca Uno', 'IT60X0542811101000000123456')"));
        db->exec(QStringLiteral(
            "UPDATE Tab_cli SET RAGIONESOCIALE = 'Ditta Cinque Srl', VIA = 'Via Po 5', CAP = "
            "20100, "
            "COMUNE = 'Milano', PROVINCIA = 'MI', PIVA = '11111111111', MODOPAGAMENTO = 'B', "
            "CT_BANCAAPPOGGIO = 1, DD_NOTE_CLIENTE = 'Consegna al piano', FL_STAMPA_NOTE = 'S' "
            "WHERE ID = 5"));
        db->exec(QStringLiteral(
            "INSERT INTO Tab_tick (ID, RAGIONESOCIALE, VIA, PIVA, MODOPAGAMENTO, "
            "FL_PRINT_DL_136_10) "
            "VALUES (3, 'Buoni Pasto Spa', 'Via Ticket 3', '22222222222', 'B', 'S')"));
        dm = std::make_unique<TDmRpFatture>(db.get());
    }
    void TearDown() override
    {
        // The report module works on the fixture's database, so it is released before the base
        // teardown.
        dm.reset();
        InvoicingTest::TearDown();
    }
    // The table is a parameter because deposit invoices have a header table of their own with the
    // same columns. Its name is inserted into the text, since SQL parameters can carry values but
    // not table names.
    void header(int number, const char *kind, int party, double gross, double discount = 0,
        const char *mode = "D", const char *table = "M_FatturaT")
    {
        db->exec(QStringLiteral("INSERT INTO %1 (ANNO, NUMEROFATTURA, CLIENTE, DATAOPERAZIONE, "
                                "LORDOIVA1, IVA1, SCONTO, FTTIPOELABORAZIONE, FT_TIPOSTAMPA, "
                                "FT_STAMPA) VALUES (2026, :N, :C, :D, :L, 10, :S, :M, :K, 'N')")
                     .arg(QString::fromLatin1(table)),
            {{"N", number}, {"C", party}, {"D", QDate(2026, 3, 31)}, {"L", gross}, {"S", discount},
                {"M", QString::fromLatin1(mode)}, {"K", QString::fromLatin1(kind)}});
    }
    // The face value goes into NR_RICEVUTAEURO, the column from which the ticket report prints its
    // price. The defaults describe an ordinary receipt: one meal, no badge, operation 100.
    void line(int number, int row, int receipt, double amount, int quantity = 1, QVariant badge = 0,
        QVariant operation = 100, QVariant faceValue = 0)
    {
        db->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, "
                                "NR_RICEVUTA, DATARICEVUTA, IMPORTO, IVA, CODICEBADGE, "
                                "NUMEROPERAZIONE, QUANTITA, NR_RICEVUTAEURO) VALUES (2026, :N, "
                                ":R, 5, :RIC, :D, :I, 10, :B, :OP, :Q, :FV)"),
            {{"N", number}, {"R", row}, {"RIC", receipt}, {"D", QDate(2026, 3, 4)}, {"I", amount},
                {"B", badge}, {"OP", operation}, {"Q", quantity}, {"FV", faceValue}});
    }
    // Only the year is set. The remaining defaults select the invoices not printed yet, without
    // limits of number or customer.
    TParametriStampaFatture params() const
    {
        TParametriStampaFatture p;
        p.Anno = 2026;
        return p;
    }

    // The first page of the badge/voucher invoices previewed, with or without the
    // receipts of a badge group in detail.
    QString badgePreviewPage(bool detail = true)
    {
        RecordingOutput out;
        StampaFattureBadgeBuoni(*dm, params(), look, true, out, detail, 1);
        return joined(out.previews.value(0), 0);
    }

    std::unique_ptr<TDmRpFatture> dm;
    TFattureLook look;
};

TEST_P(Fatture, BadgeInvoiceLaysOutHeadingRecipientLinesAndTotals)
{
    // One provisional invoice is enough to make the result say provvisoria, although invoice 8 in
    // the same selection is definitive.
    header(7, "B", 5, 110, 0, "P");
    line(7, 1, 12, 60);
    line(7, 2, 13, 50);
    header(8, "B", 5, 20);
    line(8, 1, 14, 20);
    header(9, "T", 3, 99); // not a badge/voucher invoice

    RecordingOutput out;
    const TEsitoStampaFatture e = StampaFattureBadgeBuoni(*dm, params(), look, true, out, true, 1);
    EXPECT_EQ(e.fatture, 2);
    EXPECT_TRUE(e.provvisoria);
    ASSERT_EQ(out.previews.size(), 1);
    const ReportDocument &doc = out.previews[0];
    EXPECT_EQ(doc.title, QStringLiteral("Fatture Buoni/Badge"));
    // Each invoice starts on a page of its own, so invoice 7 must not show up on the page of
    // invoice 8.
    ASSERT_EQ(doc.pageCount(), 2);
    const QString p1 = joined(doc, 0);
    for (const char *t : {"Trattoria Da Gino", "Via Roma 1", "00100 Roma (RM)",
             "P.IVA e C.F. 01234567890", "A \\ 7 /2026", "31/03/2026", "Ditta Cinque Srl",
             "20100 Milano (MI)", "Ricevuta nr. 12 del 04/03/2026", "Bonifico", "Banca Uno",
             "IT60X0542811101000000123456", "Consegna al piano", "Grazie e arrivederci",
             "TOTALE DA PAGARE 110,00", "Imponibile 100,00"})
        EXPECT_TRUE(p1.contains(QString::fromUtf8(t))) << t << "\n" << p1.toStdString();
    // The price column belongs to the ticket report and has no place here.
    EXPECT_FALSE(p1.contains(QStringLiteral("Prezzo")));
    EXPECT_TRUE(joined(doc, 1).contains(QStringLiteral("A \\ 7 /2026")) == false);
    EXPECT_TRUE(joined(doc, 1).contains(QStringLiteral("A \\ 8 /2026")));

    // Lines under the titles, in order; the totals block at the foot of the page.
    const ReportItem *title = doc.findText(0, QStringLiteral("Descrizione"));
    const ReportItem *l1 = doc.findText(0, QStringLiteral("Ricevuta nr. 12 del 04/03/2026"));
    const ReportItem *l2 = doc.findText(0, QStringLiteral("Ricevuta nr. 13 del 04/03/2026"));
    const ReportItem *total = doc.findText(0, QStringLiteral("TOTALE DA PAGARE"));
    // The positions below are read through these pointers, so the test has to stop if one of the
    // texts is missing.
    ASSERT_TRUE(title && l1 && l2 && total);
    EXPECT_LT(title->rect.top(), l1->rect.top());
    EXPECT_LT(l1->rect.top(), l2->rect.top());
    // The totals block keeps to the foot of the page even under two lines: its bottom edge lies
    // below 250 but not beyond 297 - 18 = 279, which keeps the bottom margin free.
    EXPECT_GT(total->rect.bottom(), 250);
    EXPECT_LE(total->rect.bottom(), 297 - 18);

    // The preview marks nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FT_STAMPA = 'S'").toInt(), 0);
}

TEST_P(Fatture, PrintMarksTheSelectionAndASecondPrintFindsNothing)
{
    header(7, "B", 5, 110);
    line(7, 1, 12, 110);
    header(8, "B", 5, 20);
    line(8, 1, 14, 20);
    TParametriStampaFatture p = params();

    RecordingOutput cancelled;
    // A print the operator cancels must not mark anything, or the invoices would drop out of the
    // next selection without ever having been on paper.
    cancelled.confirm = false;
    EXPECT_FALSE(StampaFattureBadgeBuoni(*dm, p, look, false, cancelled, false, 1).stampate);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FT_STAMPA = 'S'").toInt(), 0);

    // The marking has to follow the same range as the print: invoice 7 becomes 'S' and invoice 8
    // stays 'N'.
    p.DaNumero = 7;
    p.ANumero = 7;
    RecordingOutput out;
    const TEsitoStampaFatture e = StampaFattureBadgeBuoni(*dm, p, look, false, out, false, 1);
    EXPECT_TRUE(e.stampate);
    EXPECT_EQ(e.segnate, 1);
    EXPECT_TRUE(e.erroreSegnatura.isEmpty());
    EXPECT_EQ(rows("SELECT NUMEROFATTURA, FT_STAMPA FROM M_FatturaT ORDER BY NUMEROFATTURA",
                  {"NUMEROFATTURA", "FT_STAMPA"}),
        QStringList({"7|S", "8|N"}));

    // Invoice 7 is already marked, so the same selection is empty now. The report returns 0
    // invoices and does not open a preview or a print.
    RecordingOutput again;
    EXPECT_EQ(StampaFattureBadgeBuoni(*dm, p, look, false, again, false, 1).fatture, 0);
    EXPECT_TRUE(again.prints.isEmpty());
    EXPECT_TRUE(again.previews.isEmpty());

    // Printing from the preview window marks the selection too.
    p.DaNumero = p.ANumero = 0;
    RecordingOutput fromPreview;
    fromPreview.printFromPreview = true;
    const TEsitoStampaFatture viaPreview
        = StampaFattureBadgeBuoni(*dm, p, look, true, fromPreview, false, 1);
    EXPECT_TRUE(viaPreview.stampate);
    EXPECT_EQ(viaPreview.segnate, 1);
    EXPECT_EQ(scalar("SELECT FT_STAMPA AS V FROM M_FatturaT WHERE NUMEROFATTURA = 8").toString(),
        QStringLiteral("S"));
}

TEST_P(Fatture, FailedMarkingIsReported)
{
    header(7, "B", 5, 110);
    line(7, 1, 12, 110);
    RecordingOutput out;
    // The invoices are already laid out when the table disappears, so the print succeeds and only
    // the marking fails.
    out.onPrint = [this] {
        db->exec(QStringLiteral("ALTER TABLE M_FatturaT RENAME TO M_FatturaT_Altrove"));
    };
    const TEsitoStampaFatture e
        = StampaFattureBadgeBuoni(*dm, params(), look, false, out, false, 1);
    // The pages are out, so stampate stays true. The failed marking comes back as text in
    // erroreSegnatura with a count of 0, not as an exception, so the caller can tell the operator
    // both facts.
    EXPECT_TRUE(e.stampate);
    EXPECT_EQ(e.segnate, 0);
    EXPECT_FALSE(e.erroreSegnatura.isEmpty());
}

TEST_P(Fatture, GroupedPrintLeavesOutTheReceiptsAGroupingLineSums)
{
    header(7, "B", 5, 30);
    // A badge group line of the run, and the single receipts it sums.
    line(7, 1, 2000000000, 30, 3, 77, QVariant());
    db->exec(QStringLiteral("UPDATE M_FatturaD SET DATARICEVUTA = :D WHERE NR_RIGA = 1"),
        {{"D", QDate(3000, 12, 31)}});
    line(7, 2, 21, 10, 1, 77, 500);
    line(7, 3, 22, 20, 2, 77, 501);

    // The same rows are rendered twice and only the detail flag differs. Without detail the
    // receipts of badge 77 are left out, as the group line already stands for them; with detail
    // they are printed one by one.
    const QString g = badgePreviewPage(false);
    const QString d = badgePreviewPage(true);
    EXPECT_TRUE(g.contains(QStringLiteral("Ricevuta - badge nr. 77"))) << g.toStdString();
    EXPECT_FALSE(g.contains(QStringLiteral("Ricevuta nr. 21")));
    EXPECT_TRUE(d.contains(QStringLiteral("Ricevuta nr. 21 del 04/03/2026 - badge nr. 77")));
    EXPECT_TRUE(d.contains(QStringLiteral("Ricevuta nr. 22")));
}

TEST_P(Fatture, ConventionAmountsReplaceTheLineAmountsAndTotals)
{
    // The convention is an amount per meal. It replaces the stored line amounts: 4 meals x 5 = 20
    // instead of 80, and 2 x 5 = 10 instead of 40.
    db->exec(QStringLiteral("UPDATE Tab_cli SET IM_CONVFATTURA = 5 WHERE ID = 5"));
    header(7, "B", 5, 120, 10);
    line(7, 1, 12, 80, 4);
    line(7, 2, 13, 40, 2);
    const QString p = badgePreviewPage();
    // 6 meals x 5: 30 of convention; 10% discount 3; net 27; employee's part 120 - 30.
    for (const char *t : {"20,00", "10,00", "Totale lordo 30,00", "Totale netto 27,00",
             "Quota dipendente 90,00", "TOTALE DA PAGARE 117,00"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t << "\n" << p.toStdString();

    // Without a convention: stored amounts, ordinary totals, no employee's part.
    db->exec(QStringLiteral("UPDATE Tab_cli SET IM_CONVFATTURA = 0 WHERE ID = 5"));
    const QString q = badgePreviewPage();
    EXPECT_TRUE(q.contains(QStringLiteral("80,00")));
    EXPECT_TRUE(q.contains(QStringLiteral("Totale lordo 120,00")));
    EXPECT_FALSE(q.contains(QStringLiteral("Quota dipendente")));
}

TEST_P(Fatture, TicketReportsStatementAndDoubleDiscount)
{
    header(9, "T", 3, 100);
    // Ten tickets of 7 make 70 and six of 5 make 30. The totals come from the header's gross of
    // 100, so the third line added below does not change them.
    line(9, 1, 0, 70, 10, 0, QVariant(), 7);
    line(9, 2, 0, 30, 6, 0, QVariant(), 5);
    // A face value in cents prints as it is: three tickets of 5,29 make 15,87.
    line(9, 3, 0, 15.87, 3, 0, QVariant(), 5.29);
    RecordingOutput out;
    const TEsitoStampaFatture e = StampaFattureTicket(*dm, params(), look, true, out);
    ASSERT_EQ(e.fatture, 1);
    const ReportDocument &doc = out.previews[0];
    EXPECT_EQ(doc.title, QStringLiteral("Fatture ticket"));
    const QString p = joined(doc, 0);
    EXPECT_TRUE(p.contains(QStringLiteral("Buoni Pasto Spa")));
    EXPECT_TRUE(p.contains(QStringLiteral("Prezzo")));
    EXPECT_TRUE(p.contains(QStringLiteral("TicketRestaurant 7,00")));
    EXPECT_TRUE(p.contains(QStringLiteral("D.Lgs 136/2010")));
    // Highest face value first.
    const ReportItem *seven = doc.findText(0, QStringLiteral("7,00"));
    const ReportItem *five = doc.findText(0, QStringLiteral("5,00"));
    const ReportItem *cents = doc.findText(0, QStringLiteral("5,29"));
    ASSERT_TRUE(seven && five && cents);
    EXPECT_LT(seven->rect.top(), cents->rect.top());
    EXPECT_LT(cents->rect.top(), five->rect.top());

    RecordingOutput sc;
    // The double discount report starts from the same header: 100 less 9.10 is 90.90, 10% VAT on
    // that is 9.09, and the sum is 99.99. Here the VAT is added at the end, not taken out of the
    // gross.
    StampaFattureTicketSc(*dm, params(), look, true, sc);
    const QString s = joined(sc.previews.value(0), 0);
    for (const char *t : {"Totale buoni 100,00", "Imponibile sconto 100,00", "Sconto %  9,10 9,10",
             "Imponibile 90,90", "IVA %  10 9,09", "Totale da pagare 99,99"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t << "\n" << s.toStdString();
    // This layout leaves the legal notice out even while the issuer's flag is still 'S'.
    EXPECT_FALSE(s.contains(QStringLiteral("D.Lgs 136/2010")));

    // In the ordinary ticket report the notice depends on the issuer's flag, so switching it off
    // must remove the text.
    db->exec(QStringLiteral("UPDATE Tab_tick SET FL_PRINT_DL_136_10 = 'N'"));
    RecordingOutput off;
    StampaFattureTicket(*dm, params(), look, true, off);
    EXPECT_FALSE(joined(off.previews.value(0), 0).contains(QStringLiteral("D.Lgs 136/2010")));
}

TEST_P(Fatture, DepositInvoicesReadTheirOwnTables)
{
    // Deposit invoices live in M_FatturaTVersa and M_FatturaDVersa and have their own numbering,
    // so number 3 can exist there and among the ordinary invoices at once.
    header(3, "C", 5, 50, 0, "D", "M_FatturaTVersa");
    db->exec(
        QStringLiteral("INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, "
                       "QUANTITA, IMPORTO, NR_RICEVUTAEURO) VALUES (2026, 3, 50, 5, 1, 50, 0)"));
    // The gross of 999 acts as a tracer: reading the wrong table would change the total, and
    // marking the wrong one would turn this row to 'S'.
    header(3, "B", 5, 999); // the same number in the ordinary invoices
    RecordingOutput out;
    TParametriStampaFatture p = params();
    const TEsitoStampaFatture e = StampaFattureVersamenti(*dm, p, look, false, out);
    ASSERT_EQ(e.fatture, 1);
    const QString t = joined(out.prints.value(0), 0);
    EXPECT_TRUE(t.contains(QStringLiteral("Pagamento anticipato per somministrazione di beni")));
    EXPECT_TRUE(t.contains(QStringLiteral("Totale da pagare 50,00")));
    // A deposit invoice takes no series letter.
    EXPECT_TRUE(t.contains(QStringLiteral("3 /2026")));
    EXPECT_FALSE(t.contains(QStringLiteral("A \\ 3")));
    EXPECT_EQ(scalar("SELECT FT_STAMPA AS V FROM M_FatturaTVersa").toString(), QStringLiteral("S"));
    EXPECT_EQ(scalar("SELECT FT_STAMPA AS V FROM M_FatturaT").toString(), QStringLiteral("N"));
}

TEST_P(Fatture, LongInvoiceRepeatsItsHeadingAndEndsWithTheTotalsAndThePdfReadsBack)
{
    header(7, "B", 5, 600);
    // Sixty lines of 10 match the header's 600 and are more than one page can hold. The receipts
    // run from 101 to 160, so the first and the last are easy to look for.
    for (int i = 1; i <= 60; ++i)
        line(7, i, 100 + i, 10);
    QImage logo(200, 100, QImage::Format_RGB32);
    // The picture is made on the spot and saved in the test's own directory, so the test does not
    // depend on an image file.
    logo.fill(Qt::darkBlue);
    const QString logoPath = m_dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));
    look.logoFile = logoPath;

    RecordingOutput out;
    StampaFattureBadgeBuoni(*dm, params(), look, true, out, true, 1);
    const ReportDocument &doc = out.previews.value(0);
    ASSERT_GE(doc.pageCount(), 2);
    // Each page has to stand on its own if the sheets get separated, so the invoice number and
    // exactly one logo are expected on all of them.
    for (int page = 0; page < doc.pageCount(); ++page) {
        EXPECT_TRUE(doc.findText(page, QStringLiteral("A \\ 7 /2026"))) << page;
        int pictures = 0;
        for (const ReportItem &item : doc.pages[page].items)
            pictures += item.kind == ReportItem::Kind::Picture;
        EXPECT_EQ(pictures, 1) << page;
    }
    // The totals may appear only after the last line; a total on the first page would look like
    // the end of the invoice.
    EXPECT_FALSE(doc.findText(0, QStringLiteral("TOTALE DA PAGARE")));
    EXPECT_TRUE(doc.findText(doc.pageCount() - 1, QStringLiteral("TOTALE DA PAGARE")));
    EXPECT_TRUE(joined(doc, doc.pageCount() - 1).contains(QStringLiteral("Ricevuta nr. 160")));

    const QString pdf = m_dir.filePath(QStringLiteral("fatture.pdf"));
    ReportOutput::writePdf(doc, pdf);
    // The PDF is read back by an outside tool. A null text means that the tool failed, which is
    // told apart from a PDF with the wrong content.
    const QString text = TestSupport::pdfToText(pdf);
    ASSERT_FALSE(text.isNull()) << "pdftotext (poppler-utils) failed";
    EXPECT_TRUE(text.contains(QStringLiteral("Trattoria Da Gino")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ricevuta nr. 101 del 04/03/2026")));
    // The space between caption and amount depends on how the tool rebuilds the row, so any run of
    // blanks is accepted.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTALE DA PAGARE\\s+600,00"))));
}

TEST_P(Fatture, VenueWithoutNamePrintsOnlyTheLogoInTheHeading)
{
    // The venue's name decides for the whole block: without it the address and the telephone stay
    // out too, although they are still stored. The recipient is not affected.
    db->exec(QStringLiteral("UPDATE Cliente SET RAGIONESOCIALE = NULL"));
    header(7, "B", 5, 10);
    line(7, 1, 12, 10);
    const QString p = badgePreviewPage();
    EXPECT_FALSE(p.contains(QStringLiteral("Via Roma 1")));
    EXPECT_FALSE(p.contains(QStringLiteral("Telefono")));
    EXPECT_TRUE(p.contains(QStringLiteral("Ditta Cinque Srl")));
}

// --- The confirmation of a provisional run ---

TEST_P(Fatture, ConfirmationMakesTheWholeProvisionalRunDefinitive)
{
    // Definitive numbers end at 4 and the provisional run at 6, so the run consists of invoices 5
    // and 6, stored next for two different customers.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 4, IDPROVVISORIO = 6"));
    header(5, "B", 5, 10, 0, "P");
    header(6, "B", 6, 10, 0, "P");
    addSale({1, QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 1, 5, 10});
    // The sale carries the provisional number of its invoice, as a run would have left it.
    db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABADGEPRO = 5"));
    TDmPrintFatture print(db.get(), QStringLiteral("ZARP"));
    EXPECT_TRUE(print.NumeratoriCoerenti());
    print.ConfermaProvvisoria(TDmPrintFatture::Genere::BadgeBuoni);
    EXPECT_EQ(rows("SELECT ID FROM T_numfatture", {"ID"}), QStringList({"6"}));
    // The number moves from the provisional column to the definitive one and the provisional
    // column is emptied; rows() shows NULL as a dash.
    EXPECT_EQ(rows("SELECT NR_FATTURABADGE, NR_FATTURABADGEPRO FROM Venditat",
                  {"NR_FATTURABADGE", "NR_FATTURABADGEPRO"}),
        QStringList({"5|-"}));
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'").toInt(), 0);
}

TEST_P(Fatture, SingleNumberingChecksAndRaisesTheSaleInvoiceCounter)
{
    db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 4, IDPROVVISORIO = 6"));
    // In single numbering the sale invoices count in Tab_numf and draw from the same series as
    // these runs.
    db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (5)"));
    TDmPrintFatture print(db.get(), QStringLiteral("ZARP"));
    // A sale invoice took 5, inside the provisional range 5..6.
    EXPECT_FALSE(print.NumeratoriCoerenti());
    // At 3 the sale counter lies below the range 5 to 6, so no number is taken twice and the run
    // can be confirmed.
    db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = 3"));
    EXPECT_TRUE(print.NumeratoriCoerenti());
    EXPECT_TRUE(print.AllineaNumeratoreVendite());
    print.ConfermaProvvisoria(TDmPrintFatture::Genere::Ticket);
    // The sale counter has to catch up with the last number of the run, from 3 to 6, or the
    // following sale invoices would repeat 5 and 6.
    EXPECT_EQ(scalar("SELECT PROGRESSIVO AS V FROM Tab_numf").toInt(), 6);
}

DESK_DB_INSTANTIATE(Fatture);

// A venue whose [Database] DBName, "ZARP", names an alias of its own: the runs write their
// invoices there, where the print dialogs read them, and mark the sales of the main
// database.
class FattureOnInvoiceAlias : public InvoicingTest {
protected:
    void seed() override
    {
        // The alias has to exist before a connection can be opened on it, and the schema is
        // created through that connection.
        addAlias(QStringLiteral("ZARP"));
        zarp = openDb(QStringLiteral("ZARP"));
        // An invoice database of the venue's own layout.
        createSchema(*zarp, QString::fromLatin1(Alias::Mat));
        // The venue's parameters and customers are in both, the tickets' day in the
        // invoice database.
        db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (0)"));
        zarp->exec(QStringLiteral("INSERT INTO Cliente (ID, RAGIONESOCIALE, RAPPCONVENZIONATO, "
                                  "FL_NUM_FATT_UNICO) VALUES (1, 'Trattoria', 'C', 'S')"));
        zarp->exec(QStringLiteral("INSERT INTO Tab_cli (ID, RAGIONESOCIALE, RAPPORTO, IVA) "
                                  "VALUES (5, 'Ditta Cinque Srl', 'C', 10)"));
        zarp->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (10, 10)"));
        zarp->exec(QStringLiteral("INSERT INTO Tab_tick (ID, RAGIONESOCIALE, IVA) VALUES "
                                  "(3, 'Buoni Pasto Spa', 10)"));
        zarp->exec(QStringLiteral("INSERT INTO T_numfatture (ID, IDPROVVISORIO, ANNO) VALUES "
                                  "(0, 0, 2026)"));
        // The day's tickets for issuer 3: three of 5.29 make 15.87. The cents matter, as a face
        // value cut to whole units would show on the invoice.
        zarp->exec(
            QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, LOCALE, "
                           "CENTRODICOSTO, CASSA, DITTATICKET, NUMTICKET1, IMPTICKET1, "
                           "IMPTICKETTOT) VALUES (2026, 3, 20, 1, 1, 1, 3, 3, 5.29, 15.87)"));
        // One sale is charged to customer 5 by badge, 10.10, and the other by voucher, 20.20. Both
        // belong on a single invoice of 30.30.
        addSale({1, QDateTime(QDate(2026, 3, 2), QTime(13, 0)), 1, 5, 10.10, 0, 0, 1001});
        addSale({2, QDateTime(QDate(2026, 3, 3), QTime(13, 0)), 2, 0, 0, 5, 20.20});
    }
    void TearDown() override
    {
        // The second connection is the fixture's own, so it is closed before the base class tears
        // down the rest.
        zarp.reset();
        InvoicingTest::TearDown();
    }
    QVariant value(Database &on, const char *sql)
    {
        return SqlHelpers::primo(on, QString::fromLatin1(sql));
    }
    // Both dates are the last day of March, so the sales of 2 and 3 March and the tickets of 20
    // March fall within the run.
    ElaboraFattureParams params() const
    {
        ElaboraFattureParams p;
        p.invoiceDate = p.movementsDate = QDate(2026, 3, 31);
        return p;
    }
    std::unique_ptr<Database> zarp;
};

TEST_P(FattureOnInvoiceAlias, RunsWriteWhereThePrintsRead)
{
    TDmElaboraFatture vouchers(db.get());
    // The run takes the invoice database through a function, while the constructor's database
    // remains the one that holds the sales.
    vouchers.setInvoiceDatabase([this] { return zarp.get(); });
    TDmFatturaTicket tickets(zarp.get(), QStringLiteral("ZARP"), db.get());
    ScriptedRunUi run, confirm;
    // The second Start of each run finds the provisional invoices of the first, and these scripted
    // choices lead it to make them definitive.
    confirm.choices = {1, 0};
    // The order matters for the numbers checked below: the voucher run is confirmed before the
    // ticket run begins, so the customer's invoice takes 1 and the ticket invoice 2. ASSERT stops
    // the test at the first step that goes wrong, as the later ones build on it.
    ASSERT_EQ(vouchers.Start(params(), run), TDmElaboraFatture::Outcome::Invoiced);
    ASSERT_EQ(vouchers.Start(params(), confirm), TDmElaboraFatture::Outcome::MadeDefinitive);
    ScriptedRunUi ticketRun, ticketConfirm;
    ticketConfirm.choices = {1, 0};
    ASSERT_EQ(tickets.Start(params(), ticketRun), TDmElaboraFatture::Outcome::Invoiced);
    ASSERT_EQ(tickets.Start(params(), ticketConfirm), TDmElaboraFatture::Outcome::MadeDefinitive);

    // The invoices and their numbers in the invoice database, none in the main one; the
    // sales of the main database carry their definitive number.
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM M_FatturaT").toInt(), 0);
    EXPECT_EQ(
        value(*zarp, "SELECT COUNT(*) FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'D'").toInt(), 2);
    EXPECT_EQ(
        value(*zarp, "SELECT LORDOIVA1 FROM M_FatturaT WHERE NUMEROFATTURA = 1").toDouble(), 30.30);
    // Each sale is one meal on its line, at the customer's VAT code.
    EXPECT_EQ(value(*zarp,
                  "SELECT COUNT(*) FROM M_FatturaD WHERE NUMEROFATTURA = 1 AND "
                  "NUMEROPERAZIONE IS NOT NULL AND QUANTITA = 1 AND IVA = 10")
                  .toInt(),
        2);
    // A badge sale keeps its invoice number in one column and a voucher sale in another, so
    // COALESCE reads whichever is filled. Both sales must point to invoice 1.
    EXPECT_EQ(value(*db,
                  "SELECT COUNT(*) FROM Venditat WHERE COALESCE(NR_FATTURABADGE, "
                  "NR_FATTURABUONO) = 1")
                  .toInt(),
        2);
    EXPECT_EQ(value(*zarp, "SELECT NR_FATTURADITTE FROM ATTTICKET").toInt(), 2);
    EXPECT_EQ(value(*zarp, "SELECT ID FROM T_numfatture").toInt(), 2);
    // The sale counter of the main database follows the runs although the invoices are stored
    // elsewhere; otherwise a sale invoice could take 1 or 2 again.
    EXPECT_EQ(value(*db, "SELECT MAX(PROGRESSIVO) FROM Tab_numf").toInt(), 2);

    // The print dialogs read them there: the badge invoice and the ticket invoice, whose
    // face value prints with its cents.
    TDmRpFatture print(db.get());
    // The reports are pointed at the invoice database in the same way as the run. Without this
    // they would look in the main one, where the header table is empty.
    print.setInvoiceDatabase([this] { return zarp.get(); });
    TParametriStampaFatture p;
    p.Anno = 2026;
    RecordingOutput badges, meals;
    EXPECT_EQ(StampaFattureBadgeBuoni(print, p, {}, true, badges, true, 1).fatture, 1);
    EXPECT_EQ(StampaFattureTicket(print, p, {}, true, meals).fatture, 1);
    ASSERT_EQ(meals.previews.size(), 1);
    EXPECT_NE(meals.previews[0].findText(0, QStringLiteral("5,29")), nullptr);
}

TEST_P(FattureOnInvoiceAlias, ARunFailingOnTheInvoiceDatabaseLeavesNothingOnEither)
{
    TDmElaboraFatture vouchers(db.get());
    vouchers.setInvoiceDatabase([this] { return zarp.get(); });
    // The run fails at its end, storing its highest number, after the sales were marked.
    zarp->exec(QStringLiteral("ALTER TABLE T_numfatture RENAME COLUMN IDPROVVISORIO TO "
                              "IDPROVVISORIX"));
    zarp->invalidateSchemaCache();
    ScriptedRunUi run;
    // The failure must reach the caller as an exception, and the run must not have told the
    // operator anything before it.
    EXPECT_THROW(vouchers.Start(params(), run), OperationError);
    EXPECT_TRUE(run.said.isEmpty()) << run.said.join(QLatin1Char('\n')).toStdString();
    // By the time of the failure rows had been written to both databases. Headers and lines must
    // be gone from the invoice database and the provisional numbers from the sales of the main
    // one; a rollback on one side only would leave sales tied to an invoice that does not exist.
    EXPECT_EQ(value(*zarp, "SELECT COUNT(*) FROM M_FatturaT").toInt(), 0);
    EXPECT_EQ(value(*zarp, "SELECT COUNT(*) FROM M_FatturaD").toInt(), 0);
    EXPECT_EQ(value(*db,
                  "SELECT COUNT(*) FROM Venditat WHERE NR_FATTURABADGEPRO IS NOT NULL OR "
                  "NR_FATTURABUONOPRO IS NOT NULL")
                  .toInt(),
        0);
}

DESK_DB_INSTANTIATE(FattureOnInvoiceAlias);
