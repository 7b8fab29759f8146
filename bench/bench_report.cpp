// A 2,000-row listing through the report engine: the layout of the bands into pages and
// the whole road to a PDF file (target: under 1 s).
#include "BandReport.h"
#include "BenchMain.h"
#include "ReportColumns.h"
#include "ReportOutput.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Lays out a made-up bills listing and, in the second benchmark, also writes it to a PDF file.
// rows() makes the data once per benchmark, outside the timed loop, and each iteration builds a
// new BillsListing from it. BandReport's build() calls the overrides for the bands; detail() adds
// each amount to a total named "importo", and the footers and the summary read their sums back
// under that name.
constexpr int kRows = 2000;

struct BillRow {
    QString day;
    int number = 0;
    QString table;
    QString waiter;
    double amount = 0;
};

// A bills listing: grouped by day with day totals, the columns of the listing, a
// page footer with the page number and the page total.
class BillsListing : public BandReport {
public:
    // pageSetup() is static because it is called to build the base class, before the members of
    // this class exist.
    explicit BillsListing(const QList<BillRow> &rows)
        : BandReport(pageSetup())
        , m_rows(rows)
    {
        // The first text of each column is the key by which detail() fills its cells, so the two
        // lists must agree. The widths add up to 175, within the 190 used by the header and
        // footers.
        m_columns.add({"numero", "Numero", 20, Qt::AlignRight});
        m_columns.add({"data", "Data", 25});
        m_columns.add({"tavolo", "Tavolo", 30});
        m_columns.add({"cameriere", "Cameriere", 70});
        m_columns.add({"importo", "Importo", 30, Qt::AlignRight});
    }

    static ReportPageSetup pageSetup()
    {
        ReportPageSetup setup;
        setup.title = QStringLiteral("Elenco conti");
        return setup;
    }

protected:
    int rowCount() const override { return int(m_rows.size()); }

    ReportBand detail(int row) override
    {
        const BillRow &r = m_rows[row];
        ReportBand band(4.5);
        // The row height, 4.5, is also the height of the band above; change both together.
        m_columns.addCells(band, 0, 4.5,
            {{"numero", QString::number(r.number)}, {"data", r.day}, {"tavolo", r.table},
                {"cameriere", r.waiter}, {"importo", m_locale.toString(r.amount, 'f', 2)}},
            m_font);
        // The total takes the number itself, not the formatted cell, so the sums are not made from
        // rounded text.
        band.addTotal(QStringLiteral("importo"), r.amount);
        return band;
    }

    ReportBand pageHeader(const ReportPageInfo &) override
    {
        ReportBand band(16);
        band.addText(
            QRectF(0, 0, 190, 8), QStringLiteral("Elenco conti"), ReportFont::sans(14, true));
        band.setBackground(QColor(230, 230, 230));
        // The title ends at 8, the captions run from 10 to 15 and the rule lies at 15.5, all
        // inside the band's height of 16.
        m_columns.addCaptions(band, 10, 5, ReportFont::sans(9, true));
        band.addLine(QPointF(0, 15.5), QPointF(190, 15.5));
        return band;
    }

    ReportBand pageFooter(const ReportPageInfo &info) override
    {
        ReportBand band(6);
        band.addText(QRectF(0, 1, 120, 5),
            QStringLiteral("Totale pagina %1")
                .arg(m_locale.toString(info.pageTotals.value("importo"), 'f', 2)));
        // The pattern is handed over with %1 and %2 unfilled, since the number of pages is not
        // known while they are still being laid out.
        band.addPageNumber(QRectF(120, 1, 70, 5), QStringLiteral("Pagina %1 di %2"), m_font,
            Qt::AlignRight | Qt::AlignVCenter);
        return band;
    }

    int groupCount() const override { return 1; }
    // A group is a run of rows with the same day, so the rows must arrive sorted by day, as rows()
    // makes them.
    QVariant groupKey(int, int row) const override { return m_rows[row].day; }
    ReportBand groupHeader(int, int firstRow) override
    {
        ReportBand band(6);
        band.addText(QRectF(0, 1, 190, 5), QStringLiteral("Giorno ") + m_rows[firstRow].day,
            ReportFont::sans(9, true));
        return band;
    }
    ReportBand groupFooter(int, int, const ReportTotals &totals) override
    {
        ReportBand band(6);
        band.addText(QRectF(100, 1, 90, 5),
            QStringLiteral("Totale giorno ") + m_locale.toString(totals.value("importo"), 'f', 2),
            ReportFont::sans(9, true), Qt::AlignRight | Qt::AlignVCenter);
        return band;
    }

    // Receives the totals of the whole listing, where groupFooter() gets those of one day and
    // pageFooter() those of one page.
    ReportBand summary(const ReportTotals &totals) override
    {
        ReportBand band(8);
        band.setFrameWidth(0.3);
        band.addText(QRectF(0, 1, 190, 6),
            QStringLiteral("Totale generale ") + m_locale.toString(totals.value("importo"), 'f', 2),
            ReportFont::sans(10, true), Qt::AlignRight | Qt::AlignVCenter);
        return band;
    }

private:
    QList<BillRow> m_rows;
    ReportColumns m_columns;
    ReportFont m_font = ReportFont::sans(9);
    QLocale m_locale {QLocale::Italian, QLocale::Italy};
};

QList<BillRow> rows()
{
    QList<BillRow> list;
    for (int i = 0; i < kRows; ++i) {
        // 100 bills a day: row 0 falls on 01/03/2024 and row 1999 on 20/03/2024, twenty groups in
        // all. Above 3,100 rows the day would pass 31, as this is plain text and not a checked
        // date. Amounts go from 12.50 to 12.5 + 36 * 3.1 = 124.10, then repeat.
        list.append({QStringLiteral("%1/03/2024").arg(1 + i / 100, 2, 10, QLatin1Char('0')),
            100000 + i, QStringLiteral("Tavolo %1").arg(1 + i % 40),
            QStringLiteral("Cameriere %1").arg(1 + i % 7), 12.5 + (i % 37) * 3.1});
    }
    return list;
}

void BM_ListingLayout(benchmark::State &state)
{
    const QList<BillRow> data = rows();
    for (auto _ : state) {
        BillsListing report(data);
        const ReportDocument doc = report.build();
        // Using the page count keeps the compiler from dropping the layout as unused work.
        benchmark::DoNotOptimize(doc.pageCount());
    }
}
BENCHMARK(BM_ListingLayout)->Unit(benchmark::kMillisecond);

void BM_ListingToPdf(benchmark::State &state)
{
    const QList<BillRow> data = rows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elenco.pdf"));
    for (auto _ : state) {
        BillsListing report(data);
        // build() is inside the loop, so this time includes the layout. Each iteration writes to
        // the same path, in a folder that is removed when the function ends.
        ReportOutput::writePdf(report.build(), path);
    }
}
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No cleanup function is passed, as nothing here outlives the benchmark that made it.
    return runBenchmarks<QApplication>(argc, argv);
}
