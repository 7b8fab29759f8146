/*
 * Checks where bands land on pages and which totals they carry, by building small documents and
 * looking up their texts. ListReport turns rows into bands; a test sets its public fields first,
 * then calls build(), during which the overridden methods read them. Positions are in millimetres
 * from the corner of the paper, so expected values can be worked out from the band heights. The
 * last two tests fill a ReportLayout directly, on the same page setup but without a report's
 * header and footer.
 */
#include "BandReport.h"
#include "ReportStyle.h"
#include "ReportTestPrint.h"

#include <gtest/gtest.h>

namespace {

// A listing on a 100 x 100 mm page with 10 mm margins: page header 10 mm, page footer
// 8 mm, title 10 mm, detail rows 5 mm. So page 1 holds 10 rows under the title
// (30..80 mm, the footer starting at 82) and later pages 12 rows (20..80 mm).
struct Row {
    QString group;
    double amount = 0;
};

class ListReport : public BandReport {
public:
    explicit ListReport(QList<Row> rows)
        : BandReport(setup())
        , m_rows(std::move(rows))
    {
    }

    // Static because the constructor calls it before the base class exists; the layout tests also
    // use it for their page.
    static ReportPageSetup setup()
    {
        ReportPageSetup s;
        s.paperSize = QSizeF(100, 100);
        s.margins = QMarginsF(10, 10, 10, 10);
        s.title = QStringLiteral("Prova");
        return s;
    }

    // Switches for the single tests. They are read while the report is built, so setting them
    // after build() has no effect on that document.
    bool withTitle = true;
    bool groups = false;
    bool groupPerPage = false;
    double summaryHeight = 5;
    bool summaryAtBottom = false;
    double tallRow = -1; // a row this high at index tallRowIndex
    int tallRowIndex = -1;

protected:
    int rowCount() const override { return int(m_rows.size()); }

    ReportBand detail(int row) override
    {
        // Only the band grows for the tall row. Its texts stay at the top, so the position of
        // "Riga n" is still the top of the band.
        ReportBand band(row == tallRowIndex ? tallRow : 5);
        band.addText(QRectF(0, 0, 40, 5), QStringLiteral("Riga %1").arg(row + 1));
        band.addText(QRectF(50, 0, 30, 5), QString::number(m_rows[row].amount), {}, Qt::AlignRight);
        // The footers and the summary read the sum back under this same name; with another
        // spelling they would show 0.
        band.addTotal(QStringLiteral("importo"), m_rows[row].amount);
        return band;
    }

    ReportBand title() override
    {
        ReportBand band(10);
        if (withTitle)
            band.addText(QRectF(0, 0, 80, 10), QStringLiteral("Titolo"));
        else
            band.setHeight(0);
        // Without a title the band has neither height nor text, so it takes no room above the
        // rows.
        return band;
    }

    ReportBand pageHeader(const ReportPageInfo &) override
    {
        ReportBand band(10);
        const int row = currentRow();
        // currentRow() is negative when there is no row to refer to, and must not be used as an
        // index then. The dash makes that case visible in the text.
        const QString group = row >= 0 ? m_rows[row].group : QStringLiteral("-");
        band.addText(QRectF(0, 0, 80, 10), QStringLiteral("Elenco gruppo %1").arg(group));
        return band;
    }

    ReportBand pageFooter(const ReportPageInfo &info) override
    {
        ReportBand band(8);
        // The number of pages is not known while the first footers are made, so the placeholders
        // are passed on unfilled instead of using arg() here.
        band.addPageNumber(QRectF(0, 0, 40, 4), QStringLiteral("Pagina %1 di %2"));
        // Puts all three totals in one text, so a single lookup checks them: brought forward plus
        // page must equal running. The word "fine" shows that the page was announced as the last.
        band.addText(QRectF(0, 4, 80, 4),
            QStringLiteral("riporto %1 pagina %2 totale %3%4")
                .arg(info.broughtForward.value(QStringLiteral("importo")))
                .arg(info.pageTotals.value(QStringLiteral("importo")))
                .arg(info.runningTotals.value(QStringLiteral("importo")))
                .arg(info.last ? QStringLiteral(" fine") : QString()));
        return band;
    }

    ReportBand summary(const ReportTotals &totals) override
    {
        ReportBand band(summaryHeight);
        band.addText(QRectF(0, 0, 80, 5),
            QStringLiteral("Totale generale %1").arg(totals.value(QStringLiteral("importo"))));
        // Off, the summary follows the last row; on, it sits directly above the page footer.
        band.setAtBottom(summaryAtBottom);
        return band;
    }

    // There is one level of grouping or none, which is why the level argument is ignored in the
    // methods below.
    int groupCount() const override { return groups ? 1 : 0; }
    QVariant groupKey(int, int row) const override { return m_rows[row].group; }
    ReportBand groupHeader(int, int firstRow) override
    {
        ReportBand band(5);
        band.addText(QRectF(0, 0, 80, 5), QStringLiteral("Gruppo %1").arg(m_rows[firstRow].group));
        return band;
    }
    // The last row names the group as well as the first would, since all rows of a group share the
    // key.
    ReportBand groupFooter(int, int lastRow, const ReportTotals &totals) override
    {
        ReportBand band(5);
        band.addText(QRectF(0, 0, 80, 5),
            QStringLiteral("Totale %1: %2")
                .arg(m_rows[lastRow].group)
                .arg(totals.value(QStringLiteral("importo"))));
        return band;
    }
    bool groupStartsNewPage(int) const override { return groupPerPage; }

private:
    QList<Row> m_rows;
};

// The amounts run from 1 to `count`, so their sum is count * (count + 1) / 2: 55 for 10 rows, 105
// for 14 and 325 for 25.
QList<Row> numberedRows(int count, const QString &group = QStringLiteral("A"))
{
    QList<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({group, double(i)});
    return rows;
}

// Page (0-based) and top of the first text item that reads `text`; page -1 when none.
std::pair<int, double> whereIs(const ReportDocument &doc, const QString &text)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (const ReportItem *item = doc.findText(p, text))
            return {p, item->rect.top()};
    }
    // No page has the number -1, so a missing text fails the comparison instead of passing for a
    // position.
    return {-1, 0};
}

} // namespace

// Covers the plain flow of rows over three pages, with the title taking room on the first one
// only.
TEST(BandReport, PageBreaksFallAtTheRowThatNoLongerFits)
{
    ListReport report(numberedRows(25));
    const ReportDocument doc = report.build();

    // Stops the test here if the count is wrong, as the checks below count on these pages.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.paperSize, QSizeF(100, 100));
    // On page 1 row 10 starts at 30 + 9 * 5 = 75 and ends at 80; row 11 would end at 85, past the
    // footer at 82. Page 2 starts at 20 and its twelfth row, 22, again at 75. Rows 23 to 25 leave
    // the summary at 20 + 3 * 5 = 35.
    const struct {
        const char *text;
        int page;
        double top;
    } cases[] = {
        {"Titolo", 0, 20},
        {"Riga 1", 0, 30},
        {"Riga 10", 0, 75},
        {"Riga 11", 1, 20},
        {"Riga 22", 1, 75},
        {"Riga 23", 2, 20},
        {"Riga 25", 2, 30},
        {"Totale generale 325", 2, 35},
        {"Pagina 1 di 3", 0, 82},
        {"Pagina 3 di 3", 2, 82},
    };
    for (const auto &c : cases) {
        const auto [page, top] = whereIs(doc, QString::fromUtf8(c.text));
        EXPECT_EQ(page, c.page) << c.text;
        EXPECT_DOUBLE_EQ(top, c.top) << c.text;
    }
    // The title only on the first page; the page header on every page.
    EXPECT_EQ(doc.allTexts().count(QStringLiteral("Titolo")), 1);
    // The same header text three times means once per page, as the document has three.
    EXPECT_EQ(doc.allTexts().count(QStringLiteral("Elenco gruppo A")), 3);
}

TEST(BandReport, PageFootersCarryPageAndRunningTotals)
{
    ListReport report(numberedRows(25));
    const ReportDocument doc = report.build();
    ASSERT_EQ(doc.pageCount(), 3);
    // Rows 1-10, 11-22, 23-25.
    EXPECT_TRUE(doc.findText(0, QStringLiteral("riporto 0 pagina 55 totale 55")));
    // Rows 11 to 22 add up to 198, and 55 + 198 = 253 is what the next page brings forward; rows
    // 23 to 25 add 72.
    EXPECT_TRUE(doc.findText(1, QStringLiteral("riporto 55 pagina 198 totale 253")));
    EXPECT_TRUE(doc.findText(2, QStringLiteral("riporto 253 pagina 72 totale 325 fine")));
}

TEST(BandReport, GroupsGetHeadersFootersAndTheirOwnTotals)
{
    // The two equal rows of C must both count. Each group's total starts afresh (3, 10, 10) while
    // the grand total runs through to 23.
    QList<Row> rows = {{"A", 1}, {"A", 2}, {"B", 10}, {"C", 5}, {"C", 5}};
    ListReport report(rows);
    report.groups = true;
    report.withTitle = false;
    const ReportDocument doc = report.build();

    ASSERT_EQ(doc.pageCount(), 1);
    // Texts at the same height form one line, so a row reads as its label followed by its amount.
    // The two footer texts are 4 mm apart and stay separate lines.
    EXPECT_EQ(doc.pageLines(0),
        QStringList(
            {"Elenco gruppo A", "Gruppo A", "Riga 1 1", "Riga 2 2", "Totale A: 3", "Gruppo B",
                "Riga 3 10", "Totale B: 10", "Gruppo C", "Riga 4 5", "Riga 5 5", "Totale C: 10",
                "Totale generale 23", "Pagina 1 di 1", "riporto 0 pagina 23 totale 23 fine"}));
}

TEST(BandReport, GroupsOnPagesOfTheirOwnWithTheirDataInThePageHeader)
{
    // The amounts start again at 1 in B, so a total of 105 also proves that the 6 of A did not
    // leak into it.
    QList<Row> rows = numberedRows(3, QStringLiteral("A")) + numberedRows(14, QStringLiteral("B"));
    ListReport report(rows);
    report.groups = true;
    report.groupPerPage = true;
    const ReportDocument doc = report.build();

    // A on page 1; B starts on page 2 and runs over onto page 3.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Elenco gruppo A")));
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Totale A: 6")));
    EXPECT_TRUE(doc.findText(1, QStringLiteral("Elenco gruppo B")));
    // The group header comes straight under the page header, at 10 + 10 mm: the title is not
    // repeated here.
    EXPECT_EQ(whereIs(doc, QStringLiteral("Gruppo B")), std::make_pair(1, 20.0));
    EXPECT_TRUE(doc.findText(2, QStringLiteral("Elenco gruppo B")));
    // After the group header, page 2 has room for 11 rows (25 to 80 mm). The other three and the
    // group's total go to page 3.
    EXPECT_EQ(whereIs(doc, QStringLiteral("Totale B: 105")).first, 2);
}

TEST(BandReport, ABandThatDoesNotFitMovesWholeToTheNextPage)
{
    // Ten rows fill page 1 down to 80 mm; 2 mm are left above the footer.
    ListReport report(numberedRows(10));
    // From 80 mm a summary of 12 mm would end at 92, well past the footer at 82.
    report.summaryHeight = 12;
    const ReportDocument doc = report.build();

    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(whereIs(doc, QStringLiteral("Totale generale 55")), std::make_pair(1, 20.0));
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Pagina 1 di 2")));
    EXPECT_TRUE(doc.findText(0, QStringLiteral("riporto 0 pagina 55 totale 55")));
    // The summary brings no totals of its own, so the new page counts 0 while the 55 is carried
    // forward.
    EXPECT_TRUE(doc.findText(1, QStringLiteral("riporto 55 pagina 0 totale 55 fine")));

    // A detail row that does not fit either.
    ListReport tall(numberedRows(5));
    tall.tallRow = 40;
    tall.tallRowIndex = 4; // rows 1-4 end at 50 mm; 32 mm are left
    const ReportDocument doc2 = tall.build();
    EXPECT_EQ(whereIs(doc2, QStringLiteral("Riga 5")), std::make_pair(1, 20.0));
    // The moved row takes 20 to 60 mm on page 2, and the summary follows it.
    EXPECT_EQ(whereIs(doc2, QStringLiteral("Totale generale 15")), std::make_pair(1, 60.0));
}

TEST(BandReport, BandsHigherThanAPageGetAPageOfTheirOwn)
{
    ListReport report(numberedRows(3));
    // Header and footer leave 62 mm (20 to 82), so no page can hold this band. It is still placed,
    // at the top of a fresh page; breaking until it fits would never end.
    report.tallRow = 200;
    report.tallRowIndex = 1;
    const ReportDocument doc = report.build();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(whereIs(doc, QStringLiteral("Riga 2")), std::make_pair(1, 20.0));
    // Nothing fits below the oversized band, so the next row opens a third page.
    EXPECT_EQ(whereIs(doc, QStringLiteral("Riga 3")), std::make_pair(2, 20.0));
}

TEST(BandReport, SummaryAtTheFootOfTheLastPage)
{
    ListReport report(numberedRows(2));
    report.summaryHeight = 10;
    report.summaryAtBottom = true;
    const ReportDocument doc = report.build();
    // In the normal flow the summary would stand at 40, after the title and two rows; at the
    // bottom it starts at 82 - 10 = 72.
    ASSERT_EQ(doc.pageCount(), 1);
    // Above the footer, which starts at 82 mm.
    EXPECT_EQ(whereIs(doc, QStringLiteral("Totale generale 3")), std::make_pair(0, 72.0));
}

TEST(BandReport, AReportWithoutRowsIsOnePageWithHeaderFooterAndSummary)
{
    ListReport report({});
    report.withTitle = false;
    const ReportDocument doc = report.build();
    ASSERT_EQ(doc.pageCount(), 1);
    // The only page is first and last at once, so its footer carries "fine". The totals read 0
    // because no row ever added to the name.
    EXPECT_EQ(doc.pageLines(0),
        QStringList({"Elenco gruppo -", "Totale generale 0", "Pagina 1 di 1",
            "riporto 0 pagina 0 totale 0 fine"}));
}

TEST(ReportLayout, BandFramesAndBackgroundsSpanTheWidthBetweenTheMargins)
{
    ReportLayout layout(ListReport::setup());
    ReportBand band(6);
    band.addText(QRectF(2, 1, 20, 4), QStringLiteral("Q.tà"));
    band.setBackground(QColor(Qt::lightGray));
    band.setFrameWidth(0.5);
    // The band has no position of its own: the layout puts it at the margins, so the text at (2,
    // 1) lands at (12, 11), and the frame spans 100 - 2 * 10 = 80 mm.
    layout.place(band);
    layout.breakPage();
    layout.breakPage(); // one break, not two pages
    layout.place(ReportBand(3));
    const ReportDocument doc = layout.finish();

    ASSERT_EQ(doc.pageCount(), 2);
    const QList<ReportItem> &items = doc.pages[0].items;
    // One text was added, but three items result: placing the band adds a box for the background
    // and another for the frame.
    ASSERT_EQ(items.size(), 3);
    // Background under the text, frame over it.
    EXPECT_EQ(items[0].kind, ReportItem::Kind::Box);
    EXPECT_EQ(items[0].fill, QColor(Qt::lightGray));
    EXPECT_EQ(items[0].rect, QRectF(10, 10, 80, 6));
    EXPECT_EQ(items[1].rect, QRectF(12, 11, 20, 4));
    EXPECT_EQ(items[2].penWidth, 0.5);
    EXPECT_FALSE(items[2].fill.isValid());
}

TEST(ReportStyle, HeadingsAndFramesFollowTheSettings)
{
    ReportStyle style;
    style.companyName = QStringLiteral("Trattoria da Gino");
    style.headingBackground = QColor(200, 220, 255);
    style.frameWidth = 0.4;

    ReportLayout layout(ListReport::setup());
    ReportBand heading = style.heading(QStringLiteral("Riepilogo incassi"),
        QStringLiteral("Data e ora stampa: 14/03/2024 23:10"), 80);
    ReportBand totals(10);
    // The pen width of 0.1 is there to be overwritten: applyFrame() must replace it with 0.4.
    totals.addBox(QRectF(0, 0, 40, 10), 0.1, Qt::yellow);
    totals.addText(QRectF(1, 1, 38, 8), QStringLiteral("Totale"));
    // The frame widths are set before the bands are placed, so that the placed items carry them.
    style.applyFrame(heading);
    style.applyFrame(totals);
    layout.place(heading);
    layout.place(totals);
    const ReportDocument doc = layout.finish();

    // Company name and print time are at the same height in the heading and therefore read as one
    // line.
    EXPECT_EQ(doc.pageLines(0),
        QStringList({"Riepilogo incassi", "Trattoria da Gino Data e ora stampa: 14/03/2024 23:10",
            "Totale"}));
    QList<ReportItem> boxes;
    for (const ReportItem &item : doc.pages[0].items) {
        if (item.kind == ReportItem::Kind::Box)
            boxes.append(item);
    }
    // The heading's background and frame, the totals' own box and frame.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].fill, QColor(200, 220, 255));
    EXPECT_EQ(boxes[0].rect, QRectF(10, 10, 80, 16));
    // Starts at 1 because box 0 is the heading's background, whose pen is not checked. The others
    // are the heading's frame, the yellow box and the frame of the totals.
    for (int i = 1; i < 4; ++i)
        EXPECT_DOUBLE_EQ(boxes[i].penWidth, 0.4);
    // Changing the pen width must leave the fill of a box as it was.
    EXPECT_EQ(boxes[2].fill, QColor(Qt::yellow));
}
