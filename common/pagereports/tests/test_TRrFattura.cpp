/*
 * Checks the A4 invoice from the database to the finished page. Some tests read the sale with
 * ReadFatturaA4 and build a TRrFattura in memory, to compare lines, edges and page breaks; others
 * go through StampaFatturaA4 and look at the PDF it leaves. The sale is read at the moment of
 * building or printing, so a test has to finish its inserts and updates before that.
 */
#include "ReportDevicesRecorder.h"
#include "ReportError.h"
#include "ReportTestKit.h"
#include "SaleReportTestDb.h"
#include "TRrFattura.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FatturaA4Test : public ::testing::Test {
protected:
    ReportDocument build(int sale)
    {
        // No logo is passed, so the heading consists of text alone.
        TRrFattura report(ReadFatturaA4(dm, sale));
        return report.build();
    }

    // Must stay above dm: members are constructed in the order of declaration, and dm is given the
    // database of t.
    SaleReportTestDb t;
    TDmStampaVendita dm {t.db()};
};

// The right edge of the first text item of the page that reads `text`.
double rightOf(const ReportDocument &doc, int page, const QString &text)
{
    const ReportItem *item = doc.findText(page, text);
    // A text that is not on the page gives -1, which does not match the edge of an item that was
    // found.
    return item ? item->rect.right() : -1;
}

} // namespace

TEST_F(FatturaA4Test, TheInvoiceOfADemoSale)
{
    t.addDemoInvoice();
    const ReportDocument doc = build(1001);

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.paperSize, QSizeF(210, 297));
    const QStringList lines = doc.pageLines(0);
    // Lines are collected by height across the whole width, so blocks that stand side by side
    // alternate here: invoice number with customer, payment details with totals. The two water
    // lines remain separate rows. The VAT is contained in the net: 35,00 / 1,10 = 31,82 taxable,
    // plus 3,18.
    const QStringList expected = {
        "Trattoria da Gino di Gino Fabbri",
        "Via del Pratello 42",
        "40122 Bologna (BO)",
        "Telefono 051 123456",
        "P.IVA e C.F. 04567890371",
        "Chiuso il lunedì",
        "Fattura n. Data Cliente",
        "Spett.le",
        "15 14/03/2024",
        "Studio Marchetti",
        "Via Santo Stefano 5",
        "P.IVA e C.F. 09876540372 40125 Bologna (BO)",
        "Q.tà Descrizione Prezzo IVA % Importo",
        "2 Tagliatelle al ragù 9,00 10 18,00",
        "1 Pizza Margherita 7,00 10 7,00",
        "    Con mozzarella di bufala 2,00",
        "1 Acqua minerale naturale 2,00 10 2,00",
        "2 Acqua minerale naturale 2,00 10 4,00",
        "2 Caffè espresso 1,20 10 2,40",
        "Modalità di pagamento Totale lordo 35,40",
        "Ricevuta bancaria",
        "Sconto 0,40",
        "Banca di appoggio: Banca del Reno",
        "Totale netto 35,00",
        "Codice IBAN: IT60X0542811101000000123456",
        "IVA % 10 3,18",
        "Note",
        "Imponibile 31,82",
        "Consegna fattura via PEC",
        "Totale da pagare 35,00",
    };
    EXPECT_EQ(lines, QStringList(expected)) << lines.join(QLatin1Char('\n')).toStdString();

    // Amounts right-aligned in the "Importo" column, the variant's too; the totals block
    // at the foot of the page.
    const double importo = rightOf(doc, 0, QStringLiteral("Importo"));
    EXPECT_DOUBLE_EQ(rightOf(doc, 0, QStringLiteral("18,00")), importo);
    EXPECT_DOUBLE_EQ(rightOf(doc, 0, QStringLiteral("2,40")), importo);
    // The leading spaces are the variant's indent and part of the item's text, so the search needs
    // them too.
    const ReportItem *variant = doc.findText(0, QStringLiteral("    Con mozzarella di bufala"));
    ASSERT_TRUE(variant);
    // The sheet is 297 mm high, so this places the block in its last 27 mm.
    EXPECT_GT(doc.findText(0, QStringLiteral("Totale da pagare"))->rect.bottom(), 270);
}

TEST_F(FatturaA4Test, NotesOnlyForCustomersThatPrintThemAndTheCustomersOwnRate)
{
    t.addDemoInvoice();
    // The rate set on the customer takes precedence over the 10 % stored with the sale.
    t.update(QStringLiteral("update Tab_cli set FL_STAMPA_NOTE = 'N', IVA = 22 where ID = 3"));
    const ReportDocument doc = build(1001);
    EXPECT_FALSE(doc.findText(0, QStringLiteral("Consegna fattura via PEC")));
    // The title of the notes box is printed even when there is no text to go under it.
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Note")));
    // 35,00 at 22 %: VAT 6,31, taxable 28,69.
    EXPECT_TRUE(doc.pageLines(0).contains(QStringLiteral("IVA % 22 6,31")));
    EXPECT_TRUE(doc.pageLines(0).contains(QStringLiteral("Imponibile 28,69")));
}

TEST_F(FatturaA4Test, ALongInvoiceRepeatsItsHeadingsAndEndsWithTheTotals)
{
    // Gross and net are the sum of the 80 lines at 1,00 added below.
    t.insertSale(1002,
        {{"TIPODOCUMENTO", "FA"}, {"NUMEROFATTURA", 16}, {"CLIENTEINTESTA", 4}, {"IMPORTO", 80.0},
            {"IMPORTONETTO", 80.0}, {"IVA", 10.0}});
    // The line number in the description makes each row distinct, so a lost, repeated or misplaced
    // one can be noticed.
    for (int line = 1; line <= 80; ++line)
        t.insertLine(1002, line, 75, 1, 1.0, QStringLiteral("Caffè %1").arg(line));
    const ReportDocument doc = build(1002);

    // Depends on the heights of rows, headings and totals block; a change to the layout can alter
    // this count and the page index checked in the loop.
    ASSERT_EQ(doc.pageCount(), 3);
    for (int page = 0; page < doc.pageCount(); ++page) {
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Trattoria da Gino di Gino Fabbri")));
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Laura Bianchi")));
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Cod.Fisc. BNCLRA80A41A944X")));
        EXPECT_TRUE(doc.findText(page, QStringLiteral("Q.tà")));
        // Compares two conditions, so it fails both when the totals are missing from the last page
        // and when they turn up on an earlier one.
        EXPECT_EQ(doc.findText(page, QStringLiteral("Totale da pagare")) != nullptr, page == 2);
    }
    // Every line once, in order.
    QStringList caffe = doc.allTexts().filter(QRegularExpression(QStringLiteral("^Caffè \\d+$")));
    ASSERT_EQ(caffe.size(), 80);
    EXPECT_EQ(caffe.first(), QStringLiteral("Caffè 1"));
    EXPECT_EQ(caffe.last(), QStringLiteral("Caffè 80"));
}

TEST_F(FatturaA4Test, ASaleThatDoesNotExistPrintsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fattura.pdf"));
    try {
        ReportDevicesRecorder devices;
        StampaFatturaA4(dm, 4242, devices, ReportDestination::pdf(path));
        // FAIL returns from the test function, so the checks after it run only when the expected
        // error was thrown.
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("TRrFattura.StampaFatturaA4: vendita 4242 non trovata"));
    }
    // The missing sale has to be noticed before output begins, or a file would be left at the
    // destination.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FatturaA4Test, ThePdfReadsBackWithTheInvoiceText)
{
    t.addDemoInvoice();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fattura.pdf"));
    ReportDevicesRecorder devices;
    // Nothing has created manca.png in the fresh temporary folder, so this also shows that a
    // missing logo does not stop the print.
    StampaFatturaA4(
        dm, 1001, devices, ReportDestination::pdf(path), dir.filePath(QStringLiteral("manca.png")));

    const QStringList lines = ReportTestKit::pdfLines(path);
    ASSERT_FALSE(lines.isEmpty());
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char *expected : {"Trattoria da Gino di Gino Fabbri", "Studio Marchetti",
             "2 Tagliatelle al ragù 9,00 10 18,00", "Con mozzarella di bufala 2,00",
             "2 Caffè espresso 1,20 10 2,40", "Totale da pagare 35,00"}) {
        // The filter accepts a line that merely contains the text, so an expected text may be part
        // of a longer line, but it must occur in exactly one.
        EXPECT_TRUE(lines.filter(QString::fromUtf8(expected)).size() == 1) << expected << "\n"
                                                                           << text.toStdString();
    }
}
