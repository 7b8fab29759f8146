/*
 * Lays out the cash movements as a single list with a grand total. The query runs first and fills
 * the data object; the report then draws one band per row, each adding its amount to the total
 * that the closing band prints. Headings, rows and total share one set of column positions, so a
 * width changed there moves them together.
 */
#include "TRpUscite.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Small = ReportFont::sans(8);
const ReportFont Value = ReportFont::sans(9);
const ReportFont Heading = ReportFont::sans(10, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double RowHeight = 5;

// Codice, Data, Cassa, Operatore, Causale, Importo.
const ListingColumns Columns({
    {"", "Codice", 16, true, 0},
    {"", "Data", 34, false, 20},
    {"", "Cassa", 36, false, 56},
    {"", "Operatore", 36, false, 94},
    {"", "Causale", 32, false, 132},
    {"", "Importo €", 24, true, 166},
});
} // namespace

TRpUscite::TRpUscite(const TDmRpUscite &data, Options options)
    : ListingReport(A4Page(QStringLiteral("Spese")), data, std::move(options))
{
}

ReportBand TRpUscite::pageHeader(const ReportPageInfo &info)
{
    // Later pages return an empty band, so the list starts at their column headings.
    if (info.page != 1)
        return {};
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    band.addText(QRectF(0, 0, w, 4),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Small,
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 4, w, 6), m_options.companyName, Title);
    band.addText(QRectF(0, 10, w, 6), QStringLiteral("Spese"), Title);
    return band;
}

ReportBand TRpUscite::columnHeader(const ReportPageInfo &)
{
    ReportBand band(7);
    Columns.addHeadings(band, 0, 6, Heading);
    band.addLine(QPointF(0, 6.5), QPointF(pageSetup().contentWidth(), 6.5));
    return band;
}

// The texts must follow the order of the column definitions. The cause is printed in words: "U"
// gives "Uscita di Cassa", "D" gives "Differenza di Cassa", and any other code leaves the cell
// blank while its amount still counts.
ReportBand TRpUscite::detail(int row)
{
    const UsciteRow &r = m_data.rows()[row];
    ReportBand band(RowHeight);
    Columns.addRow(band, 0, RowHeight,
        {QString::number(r.ID_CODICE), F::DateTime(r.DT_MOV), r.CASSA, r.OPERATORE,
            TDmRpUscite::TestoCausale(r.CD_CAUSALE), F::Money(r.IM_EURO)},
        Value);
    // The key must match the one summary() reads.
    band.addTotal("euro", r.IM_EURO);
    return band;
}

ReportBand TRpUscite::summary(const ReportTotals &t)
{
    ReportBand band(8);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    // Index 4 is the cause column and 5 the amount, so the caption stands just left of its figure.
    // A column inserted before them means changing both numbers.
    band.addText(Columns.cell(Columns[4], 1, 6), QStringLiteral("Totale"), Heading);
    Columns.addCell(band, 5, 1, 6, F::Money(t.value("euro")), Heading);
    return band;
}

ReportBand TRpUscite::pageFooter(const ReportPageInfo &info)
{
    // The height is kept on every page; the number prints on the last.
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Small, info.last);
}

ReportDocument TRpUscite::Execute(
    TDmRpUscite &data, const TDatiStampaUscite &dati, const Options &options)
{
    // The rows must be loaded before the document is built, since the report reads them from this
    // same object.
    data.ApriUscite(dati);
    return TRpUscite(data, options).document(QStringLiteral("Spese"));
}

ReportDocument PrintCashOuts(
    Database &db, const TDatiStampaUscite &dati, const TRpUscite::Options &options)
{
    TDmRpUscite data(db);
    return TRpUscite::Execute(data, dati, options);
}
