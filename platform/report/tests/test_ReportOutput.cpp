/*
 * Sends short reports through the ways out that ReportOutput offers: a PDF file, a destination
 * chosen by the caller, a QPrinter and a printer given by name. Most tests share the document
 * built by threePages and read back what arrived: the text through pdftotext, the paper size from
 * the raw PDF bytes, and the device calls from a recorder. The files are written in a
 * QTemporaryDir, which removes them when the test ends.
 */
#include "ReportDevicesRecorder.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportPrinting.h"
#include "ReportTestPrint.h"
#include "TestSupport.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three A4 pages, each with a heading, two columns of text and the page number.
ReportDocument threePages()
{
    ReportPageSetup setup;
    setup.title = QStringLiteral("Prova stampa");
    ReportLayout layout(setup);
    layout.setPageFooter([](const ReportPageInfo &) {
        ReportBand band(6);
        // The page count is not known while pages are still being placed, so the footer holds a
        // pattern that is filled in later, giving for example "Pagina 1 di 3".
        band.addPageNumber(QRectF(0, 0, 190, 6), QStringLiteral("Pagina %1 di %2"),
            ReportFont::sans(8), Qt::AlignRight | Qt::AlignVCenter);
        return QList<ReportBand> {band};
    });
    for (int p = 1; p <= 3; ++p) {
        ReportBand band(10);
        band.addText(QRectF(0, 0, 100, 8), QStringLiteral("Riepilogo incassi %1").arg(p),
            ReportFont::sans(14, true));
        band.addText(QRectF(0, 10, 60, 5), QStringLiteral("Caffè e più"), ReportFont::serif(10));
        band.addText(QRectF(120, 10, 70, 5), QStringLiteral("1.234,50"), ReportFont::mono(10),
            Qt::AlignRight | Qt::AlignVCenter);
        band.addBox(QRectF(0, 16, 190, 10), 0.3, QColor(220, 220, 220));
        band.addLine(QPointF(0, 30), QPointF(190, 30), 0.5);
        layout.place(band);
        // Runs after the last band too; the PDF test checks that this leaves no empty fourth page.
        layout.breakPage();
    }
    return layout.finish();
}

QStringList nonEmptyLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    }
    return lines;
}

} // namespace

TEST(ReportOutput, PdfHoldsEveryPageWithItsTextInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    ReportOutput::writePdf(threePages(), path);

    const QString text = TestSupport::pdfToText(path);
    ASSERT_FALSE(text.isNull()) << "pdftotext (poppler-utils) failed";
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so three pages split into four parts, the last
    // one blank.
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = nonEmptyLines(pages[p]);
        ASSERT_EQ(lines.size(), 3) << pages[p].toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Riepilogo incassi %1").arg(p + 1));
        EXPECT_EQ(lines[1], QStringLiteral("Caffè e più 1.234,50"));
        EXPECT_EQ(lines[2], QStringLiteral("Pagina %1 di 3").arg(p + 1));
    }
    // The amount is right-aligned far to the right of the description.
    const QString line
        = pages[0].split(QLatin1Char('\n')).filter(QStringLiteral("1.234,50")).first();
    // Measured on the raw page, because nonEmptyLines has removed the gap from its lines. Set side
    // by side, the two texts would start only 4 characters apart.
    EXPECT_GT(line.indexOf(QStringLiteral("1.234,50")) - line.indexOf(QStringLiteral("più")), 10);
    // A4 pages.
    const QByteArray pdf = TestSupport::readFile(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A4 in points, at 72 to the inch: 210 / 25.4 * 72 is about 595 and 297 / 25.4 * 72 about 842.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("MediaBox \\[0 0 595[.0-9]* 842[.0-9]*\\]"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch());
}

TEST(ReportOutput, LandscapePaperKeepsItsWidth)
{
    ReportPageSetup setup;
    // A4 on its side: the first number of the MediaBox must be the larger one, so the page is not
    // turned back to portrait.
    setup.paperSize = QSizeF(297, 210);
    ReportLayout layout(setup);
    ReportBand band(5);
    band.addText(QRectF(0, 0, 270, 5), QStringLiteral("A destra"), {}, Qt::AlignRight);
    layout.place(band);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orizzontale.pdf"));
    ReportOutput::writePdf(layout.finish(), path);
    const QByteArray pdf = TestSupport::readFile(path);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("MediaBox \\[0 0 842[.0-9]* 595[.0-9]*\\]"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch());
    EXPECT_TRUE(TestSupport::pdfToText(path).contains(QStringLiteral("A destra")));
}

TEST(ReportOutput, APdfThatCannotBeWrittenIsAnError)
{
    QTemporaryDir dir;
    // The folder "manca" is not created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("manca/prova.pdf"));
    try {
        ReportOutput::writePdf(threePages(), path);
        // Reached only when writePdf returns normally; without it a missing error would let the
        // test pass.
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ReportOutput.writePdf: ")));
        EXPECT_TRUE(e.message().contains(path));
    }
}

TEST(ReportOutput, PrintersAndThePreviewAreReachedThroughTheDevices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    ReportDevicesRecorder devices;
    ReportOutput::send(
        threePages(), ReportDestination::printer(QStringLiteral("Cassa"), 2), devices);
    ReportOutput::send(threePages(), ReportDestination::defaultPrinter(), devices);
    ReportOutput::send(threePages(), ReportDestination::preview(), devices);
    ReportOutput::send(threePages(), ReportDestination::pdf(path), devices);

    // Four calls but three entries: the PDF destination writes its file without going through the
    // devices.
    ASSERT_EQ(devices.sent.size(), 3);
    EXPECT_FALSE(devices.sent[0].preview);
    EXPECT_EQ(devices.sent[0].printerName, QStringLiteral("Cassa"));
    EXPECT_EQ(devices.sent[0].copies, 2);
    EXPECT_FALSE(devices.sent[1].preview);
    // The default printer reaches the devices as an empty name, with one copy.
    EXPECT_TRUE(devices.sent[1].printerName.isEmpty());
    EXPECT_EQ(devices.sent[1].copies, 1);
    EXPECT_TRUE(devices.sent[2].preview);
    for (const ReportDevicesRecorder::Sent &sent : devices.sent)
        EXPECT_EQ(sent.document.allTexts(), threePages().allTexts());
    EXPECT_TRUE(TestSupport::pdfToText(path).contains(QStringLiteral("Riepilogo incassi 3")));
}

TEST(ReportOutput, PrintingGoesThroughThePrinterAndKeepsItsPageRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stampante.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Pages count from 1. QPrinter only carries the range, so the code that prints has to leave
    // out page 1 itself.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ReportOutput::print(threePages(), printer);

    const QString text = TestSupport::pdfToText(path);
    // This would also hold for a text that could not be read; the two checks after it rule that
    // out.
    EXPECT_FALSE(text.contains(QStringLiteral("Riepilogo incassi 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Riepilogo incassi 2")));
    // The footer keeps the numbering of the whole document, although only two pages are printed.
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 3 di 3")));
    EXPECT_EQ(printer.docName(), QStringLiteral("Prova stampa"));
}

TEST(ReportOutput, AnUnknownPrinterNameIsAnErrorAndPrintsNothing)
{
    const QString name = QStringLiteral("Stampante che non esiste");
    // Stops the test on a machine that has a printer of this name, where the call below would
    // really print.
    ASSERT_FALSE(ReportOutput::printerNames().contains(name));
    try {
        ReportOutput::print(threePages(), name);
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("ReportOutput.print: stampante \"%1\" non trovata").arg(name));
    }
}
