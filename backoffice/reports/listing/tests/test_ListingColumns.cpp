/*
 * Checks the listing building blocks by their measures: where columns start and end, how cells
 * keep off the column edges and align, how headings break, what height a page footer has, and when
 * a listing yields a document. The column and footer tests build a ReportBand and read its items
 * back. The last one goes through ListingReport::document with a small subclass whose rows are
 * plain strings.
 */
#include "ListingBands.h"
#include "ListingColumns.h"
#include "ListingReport.h"
#include "OperationError.h"

#include <gtest/gtest.h>

namespace {

const ReportFont Font = ReportFont::sans(8);

QStringList texts(const ReportBand &band)
{
    QStringList out;
    for (const ReportItem &i : band.items())
        out << i.text;
    return out;
}

} // namespace

TEST(ListingColumns, SideBySideColumnsFollowOneAnotherAndValuesKeepInsideThem)
{
    const ListingColumns columns
        = ListingColumns::sideBySide({{"data", "Data", 30, false}, {"numero", "Nr.", 12, true},
                                         {"importo", "Importo", 20, true}},
            0.5);
    // A column starts at the sum of the widths before it: 30 for the second, 30 + 12 = 42 for the
    // third.
    EXPECT_EQ(columns.column("numero").x, 30);
    EXPECT_EQ(columns.column("importo").x, 42);

    ReportBand band(4);
    // An empty value prints nothing; a missing one at the end neither.
    columns.addRow(band, 1, 4, {QStringLiteral("01/12/2026"), QString()}, Font);
    ASSERT_EQ(band.items().size(), 1);
    // The 0.5 inset comes off both sides: left 0 + 0.5, width 30 - 2 * 0.5 = 29. Top 1 and height
    // 4 are those given to addRow.
    EXPECT_EQ(band.items()[0].rect, QRectF(0.5, 1, 29, 4));
    EXPECT_EQ(band.items()[0].alignment, Qt::AlignLeft | Qt::AlignVCenter);

    columns.addCell(band, 2, 0, 4, QStringLiteral("12,50"), Font);
    EXPECT_EQ(band.items()[1].rect, QRectF(42.5, 0, 19, 4));
    EXPECT_EQ(band.items()[1].alignment, Qt::AlignRight | Qt::AlignVCenter);

    EXPECT_THROW(columns.column("nessuna"), OperationError);
}

TEST(ListingColumns, HeadingsOnOneLineOrBrokenAtTheirLineFeeds)
{
    const ListingColumns columns({{"", "Codice", 16, true, 0}, {"", "Importo\n(A)", 24, true, 20}});
    ReportBand line;
    columns.addHeadings(line, 0, 6, Font);
    EXPECT_EQ(texts(line), QStringList({"Codice", "Importo\n(A)"}));
    // The start is given here, not summed: 20 leaves a gap of 4 after the first column's 16.
    // Without an inset the cell keeps its full width of 24.
    EXPECT_EQ(line.items()[1].rect, QRectF(20, 0, 24, 6));

    ReportBand wrapped;
    columns.addWrappedHeadings(wrapped, 7, Font);
    EXPECT_EQ(texts(wrapped), QStringList({"Codice", "Importo", "(A)"}));
    EXPECT_GT(wrapped.items()[2].rect.top(), wrapped.items()[1].rect.top());
}

TEST(ListingBands, PageNumberFooterKeepsItsHeightWhenItShowsNothing)
{
    const ReportBand shown = ListingBands::pageNumberFooter(190, Font);
    ASSERT_EQ(shown.items().size(), 1);
    EXPECT_EQ(shown.items()[0].rect, QRectF(0, 1, 190, 5));
    const ReportBand hidden = ListingBands::pageNumberFooter(190, Font, false, 7);
    EXPECT_TRUE(hidden.items().isEmpty());
    EXPECT_EQ(hidden.height(), 7);
}

namespace {

struct Lines {
    QStringList lines;
    const QStringList &rows() const { return lines; }
};

class LinesReport : public ListingReport<Lines> {
public:
    // The base holds the data by reference, so `data` must outlive the report.
    explicit LinesReport(const Lines &data)
        : ListingReport(A4Page(QStringLiteral("Righe")), data, {})
    {
    }

protected:
    ReportBand detail(int row) override
    {
        ReportBand band(5);
        band.addText(QRectF(0, 0, 50, 5), m_data.rows()[row], Font);
        return band;
    }
};

} // namespace

TEST(ListingReport, DocumentIsEmptyWithoutRowsAndTitledWithThem)
{
    const Lines none;
    // document() returns before it sets the title, so the empty document has none.
    const ReportDocument empty = LinesReport(none).document(QStringLiteral("Elenco"));
    EXPECT_EQ(empty.pageCount(), 0);
    EXPECT_TRUE(empty.title.isEmpty());

    const Lines two {{QStringLiteral("prima"), QStringLiteral("seconda")}};
    const ReportDocument doc = LinesReport(two).document(QStringLiteral("Elenco"));
    ASSERT_EQ(doc.pageCount(), 1);
    // The title is the argument of document(), not the "Righe" of the page setup.
    EXPECT_EQ(doc.title, QStringLiteral("Elenco"));
    EXPECT_NE(doc.findText(0, QStringLiteral("seconda")), nullptr);
}
