/*
 * Checks the landscape A4 sheet that carries two copies of a receipt side by side. The tests build
 * the document in memory to compare texts and positions, or print it to a PDF and read the lines
 * back. Items are assigned to a copy by their left edge, with CopyWidth as the border between the
 * two.
 */
#include "ReportDevicesRecorder.h"
#include "ReportTestKit.h"
#include "RicevutaFixture.h"
#include "TRpRicevutaA5.h"
#include "TestSupport.h"

#include <QTemporaryDir>

namespace {

// Serves both as the border between the copies and as the distance from an item to its twin.
constexpr double Copy = TRpRicevutaA5::CopyWidth;

class RicevutaA5Test : public RicevutaFixture {
protected:
    ReportDocument build(int sale) { return BuildRicevutaA5(dm, input(sale), ini); }
};

} // namespace

TEST_F(RicevutaA5Test, TheReceiptOfADemoSaleInTwoEqualCopies)
{
    t.addDemoReceipt();
    const ReportDocument doc = build(1003);

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.paperSize, QSizeF(297, 210));
    // The amounts follow from the demo sale: 35,40 less 3,54 is 31,86, of which 21,86 was paid in
    // cash and 10,00 in tickets. The water row joins two sale lines, 1 + 2 = 3.
    const QStringList left = linesBetween(doc, 0, 0, Copy);
    const QStringList expected = {
        "Ricevuta 42 14/03/2024",
        "7",
        "Laura Bianchi",
        "Strada Maggiore 9  Bologna  40125  ",
        "Cod.Fisc. BNCLRA80A41A944X",
        "2 Tagliatelle ragù 9,00 18,00",
        "1 Margherita 7,00 7,00",
        "     Con mozzarella di bufala 2,00 2,00",
        "3 Acqua naturale 2,00 6,00",
        "2 Caffè 1,20 2,40",
        "SCONTO 10% 3,54",
        "CORRISPETTIVO PAGATO 21,86",
        "CORRISPET.NON PAGATO 10,00",
        "31,86",
    };
    EXPECT_EQ(left, QStringList(expected)) << left.join(QLatin1Char('\n')).toStdString();
    // The upper limit of 1000 lies far beyond the 297 mm sheet, so it takes in everything to the
    // right of the border.
    EXPECT_EQ(linesBetween(doc, 0, Copy, 1000), left);

    // Each right-hand item is its left-hand twin moved by half the sheet; the page
    // footer sits at the foot of the sheet.
    QList<const ReportItem *> items = doc.textItems(0);
    for (const ReportItem *item : items) {
        if (item->rect.left() >= Copy)
            continue;
        // This looks for twins from left to right; a surplus text line on the right is caught by
        // the comparison of lines above.
        const bool twin = std::any_of(items.begin(), items.end(), [&](const ReportItem *other) {
            return other->text == item->text && other->rect == item->rect.translated(Copy, 0);
        });
        EXPECT_TRUE(twin) << item->text.toStdString();
    }
    EXPECT_GT(doc.findText(0, QStringLiteral("31,86"))->rect.top(), 180);
}

TEST_F(RicevutaA5Test, LeftSecondAndMarginsMoveTheCopies)
{
    t.addDemoReceipt();
    const ReportDocument plain = build(1003);
    // Written after the plain document was built, because each build reads the settings afresh.
    setting("LeftSecond", "100");
    setting("LeftMargin", "3");
    setting("TopMargin", "5");
    const ReportDocument moved = build(1003);

    const ReportItem *title = plain.findText(0, QStringLiteral("Ricevuta"));
    ASSERT_TRUE(title);
    QList<QRectF> titles;
    for (const ReportItem *item : moved.textItems(0)) {
        if (item->text == QLatin1String("Ricevuta"))
            titles.append(item->rect);
    }
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], title->rect.translated(3, 5));
    // The margins shift both copies, while LeftSecond adds its 100 mm to the second one alone.
    EXPECT_EQ(titles[1], title->rect.translated(3 + Copy + 100, 5));
}

TEST_F(RicevutaA5Test, ThePdfReadsBackWithBothCopies)
{
    t.addDemoReceipt();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ricevuta.pdf"));
    ReportDevicesRecorder devices;
    StampaRicevutaA5(dm, input(1003), ini, devices, ReportDestination::pdf(path));

    // A line read back spans the full width of the sheet, so each text of the receipt appears
    // twice in it.
    const QStringList lines = ReportTestKit::pdfLines(path);
    ASSERT_FALSE(lines.isEmpty());
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char *expected : {"Ricevuta 42 14/03/2024 Ricevuta 42 14/03/2024",
             "2 Tagliatelle ragù 9,00 18,00 2 Tagliatelle ragù 9,00 18,00",
             "Con mozzarella di bufala 2,00 2,00 Con mozzarella di bufala 2,00 2,00",
             "CORRISPETTIVO PAGATO 21,86 CORRISPETTIVO PAGATO 21,86", "31,86 31,86"}) {
        EXPECT_EQ(lines.count(QString::fromUtf8(expected)), 1) << expected << "\n"
                                                               << text.toStdString();
    }
}
