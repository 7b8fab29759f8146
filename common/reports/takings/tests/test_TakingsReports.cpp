// The page reports: their lines and positions, one page a day, and the PDF read back.
#include "Database.h"
#include "ReportOutput.h"
#include "ReportTestKit.h"
#include "TRpRiepIncassi.h"
#include "TRpRiepIncassiIVA.h"
#include "TakingsFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>

namespace {

using TakingsReports = TakingsFixture;

// Builds the takings reports from the fixture's sales and compares the text placed on each page
// with literal Italian lines. A test sets a period and options, has Documento lay out a
// ReportDocument, and reads its lines back by page; the one-page-a-day test also writes a PDF and
// extracts its text again. The company name and print time are fixed here so that the heading can
// be compared in full. Sales changed for a test must be updated before the figures are read,
// because the reports take them from the database.
OpzioniReportIncassi opzioni()
{
    OpzioniReportIncassi o;
    o.companyName = QStringLiteral("Trattoria da Gino");
    o.printedAt = QDateTime(QDate(2026, 4, 2), QTime(8, 15, 30));
    return o;
}

// The line of the page that starts with the label.
std::string line(const ReportDocument &doc, int page, const QString &label)
{
    // The first match wins, so a label needs its leading blanks and enough text to be unique: the
    // trailing blank in "  Ricevute " keeps a longer word from matching. With no match the empty
    // result makes the comparison fail.
    for (const QString &l : doc.pageLines(page))
        if (l.startsWith(label))
            return l.toStdString();
    return {};
}

TEST_P(TakingsReports, PlainSummaryLinesAndColumns)
{
    TDatiStampaRiepIncassi d = periodo();
    d.cassa = 1;
    OpzioniReportIncassi o = opzioni();
    o.descrizioneCassa = QStringLiteral("cassa bar");
    const ReportDocument doc = TRpRiepIncassi::Documento(FonteIncassi::Sede(db.get()), d, o, false);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(line(doc, 0, "Trattoria da Gino"),
        "Trattoria da Gino Data e ora stampa: 02/04/2026 08:15:30");
    EXPECT_EQ(line(doc, 0, "Periodo dal :"),
        "Periodo dal : 30/03/2026 00:00:00 al 01/04/2026 23:59:59 Cassa: 1 cassa bar");
    EXPECT_EQ(line(doc, 0, "Riepilogo Nr."), "Riepilogo Nr. Totale Note");
    // Desk 1: sales 1, 3, 4 and 7.
    EXPECT_EQ(line(doc, 0, "  Ricevute "), "  Ricevute 1 0,00  dalla nr. 3  alla nr. 3");
    EXPECT_EQ(line(doc, 0, "  Fatture versamenti"),
        "  Fatture versamenti contanti (E) 1 100,00  dalla nr. 21  alla nr. 21");
    EXPECT_EQ(line(doc, 0, "  Vendite lorde"), "  Vendite lorde 4 157,00");
    // The badge total is the sum of the two groups printed after it: 30,00 + 5,00 = 35,00.
    EXPECT_EQ(line(doc, 0, "  Badge"), "  Badge 35,00 Convenzionati 30,00   Abituali 5,00");
    EXPECT_EQ(line(doc, 0, "  Coperti totali"), "  Coperti totali 6");
    // The columns: counts end at the "Nr." heading's right edge, amounts at "Totale"'s.
    const ReportItem *nr = doc.findText(0, "Nr.");
    const ReportItem *totale = doc.findText(0, "Totale");
    const ReportItem *vendite = doc.findText(0, "157,00");
    // The pointers are checked together first, because a text that was not found would otherwise
    // be dereferenced below.
    ASSERT_TRUE(nr && totale && vendite);
    EXPECT_DOUBLE_EQ(vendite->rect.right(), totale->rect.right());
    EXPECT_DOUBLE_EQ(doc.findText(0, "4")->rect.right(), nr->rect.right());
    EXPECT_TRUE(vendite->alignment & Qt::AlignRight);
}

TEST_P(TakingsReports, PerDayOnePageADayAndThePdf)
{
    TDatiStampaRiepIncassi d = periodo();
    // The three days from 30/03 to 01/04 give three pages. A day without counted sales keeps its
    // page and prints zeros, so the page index can be read as the offset from the first day.
    d.perGiorno = true;
    d.sala = 2;
    d.descrizioneSala = QStringLiteral("veranda");
    const ReportDocument doc
        = TRpRiepIncassi::Documento(FonteIncassi::Sede(db.get()), d, opzioni(), false);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(line(doc, 0, "Periodo dal :"), "Periodo dal : 30/03/2026 al 30/03/2026");
    EXPECT_EQ(line(doc, 2, "Periodo dal :"), "Periodo dal : 01/04/2026 al 01/04/2026");
    EXPECT_EQ(line(doc, 0, "Sala:"), "Sala: veranda");
    EXPECT_EQ(line(doc, 1, "  Vendite lorde"), "  Vendite lorde 0 0,00"); // only the test bill
    EXPECT_EQ(line(doc, 2, "  Fatture Asporto"), "  Fatture Asporto (F) 1 30,00");
    // Page indexes start at 0 and printed numbers at 1, so index 2 reads "Pagina: 3".
    EXPECT_EQ(line(doc, 2, "Pagina"), "Pagina: 3");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("riepilogo.pdf");
    ReportOutput::writePdf(doc, pdf);
    const QString text = TestSupport::pdfToText(pdf);
    ASSERT_FALSE(text.isNull());
    // The extracted text separates pages with form feeds. Skipping empty parts drops the piece
    // after a closing form feed, and the size is asserted before the pages are indexed.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Riepilogo incassi"));
    EXPECT_TRUE(pages[0].contains("Ricevute Asporto (C)"));
    EXPECT_TRUE(pages[2].contains("30,00"));
    EXPECT_TRUE(pages[2].contains("01/04/2026 al 01/04/2026"));
}

TEST_P(TakingsReports, MurveloShares)
{
    // The amounts differ by group so that a sale landing in the wrong share changes both totals:
    // sales 4 and 6 give 7 + 7 = 14 for the badge, sales 2 and 1 give 3 + 50 = 53 for the others.
    db->exec(QStringLiteral("UPDATE Venditat SET IMPCONTANTI = 7 WHERE PROGRESSIVO IN (4, 6)"));
    db->exec(QStringLiteral(
        "UPDATE Venditat SET IMPCONTANTI = 3, CLIENTEBUONO = 5 WHERE PROGRESSIVO = 2"));
    db->exec(QStringLiteral("UPDATE Venditat SET IMPCONTANTI = 50 WHERE PROGRESSIVO = 1"));
    const ResiduiMurvelo r = ResiduiMurvelo::Leggi(*db, periodo());
    EXPECT_DOUBLE_EQ(r.RESIDUO_BADGE, 14); // badge, no voucher customer, no tickets
    EXPECT_DOUBLE_EQ(r.RESIDUO_ESTERNI, 53); // the voucher customer's and the plain sale
    const ReportDocument doc
        = TRpRiepIncassi::Documento(FonteIncassi::Sede(db.get()), periodo(), opzioni(), true);
    EXPECT_EQ(line(doc, 0, "  Tot. Vers."),
        "  Tot. Vers. cont, Vend. nette (E+H) 275,00 Di cui: 14,00 differenza badge 53,00 esterni");
}

TEST_P(TakingsReports, VatSummarySlotsAndLabels)
{
    const ReportDocument doc
        = TRpRiepIncassiIVA::Documento(FonteIncassi::Sede(db.get()), periodo(), opzioni());
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList all = doc.allTexts();
    EXPECT_TRUE(all.contains("    Vendite - articoli al 10%"));
    EXPECT_TRUE(all.contains("    Ricevute - articoli al 22%"));
    EXPECT_TRUE(all.contains("    Scontrini - articoli esenti"));
    EXPECT_TRUE(all.contains("    Vendite - incassato IVA esente"));
    EXPECT_TRUE(all.contains("    Fatture sospesi - IVA esenti"));
    QString joined;
    // The summary may run over several pages, so the lines are joined and the expected ones can
    // stand on any of them.
    for (int p = 0; p < doc.pageCount(); ++p)
        joined += doc.pageLines(p).join('\n') + '\n';
    // The tax is taken out of the gross amount, not added to it: 32,80 × 22 / 122 = 5,91 and 99,00
    // × 10 / 110 = 9,00. The suspended invoices total 119,00, so 20,00 of them lies outside the
    // 10% slot.
    ReportTestKit::expectContains(joined,
        {"    Vendite - articoli al 10% 164,20",
            "    Vendite - incassato al 22% 32,80 Imposta : 5,91",
            "    Fatture sospesi - IVA al 10% 1 99,00 Imposta : 9,00",
            "  Fatture sospesi 2 119,00"});
    // The PDF is kept for viewing only when the variable names a folder; no check depends on it.
    if (!qEnvironmentVariableIsEmpty("POS_SCREENSHOTS"))
        ReportOutput::writePdf(doc, qEnvironmentVariable("POS_SCREENSHOTS") + "/riepilogo_iva.pdf");
    // A fractional rate keeps its decimals with a comma, while a whole one prints as "10%". The
    // exempt wording passed in is not used when there is a rate.
    EXPECT_EQ(TRpRiepIncassiIVA::EtichettaSlot("    Vendite - articoli", 5.5, "esenti"),
        "    Vendite - articoli al 5,5%");
}

INSTANTIATE_TEST_SUITE_P(Engines, TakingsReports,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), TestSupport::engineName);

} // namespace
