/*
 * Lays out the badge list as bands, one group for each customer. The column headings belong to the
 * group header, so they come back with every customer, and headings and values go through the same
 * cell helper to stay aligned. The report runs no query: the data module must have been filled by
 * PrepareBadgeList, whose sorting by customer keeps each group in one piece.
 */
#include "TRpListaBadge.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);

// Left edges and widths of the columns, in millimetres.
struct Col {
    double x, w;
    Qt::Alignment a;
};
// Each column starts 1 mm after the previous one ends, for example 21 + 52 = 73 and Importo starts
// at 74; the last ends at 190. Changing a width means shifting the columns to its right.
const Col Badge {0, 20, Qt::AlignRight};
const Col Nome {21, 52, Qt::AlignLeft};
const Col Importo {74, 22, Qt::AlignRight};
const Col Menu {97, 38, Qt::AlignLeft};
const Col Attribuzione {136, 18, Qt::AlignLeft};
const Col Strisciata {155, 18, Qt::AlignLeft};
const Col Scadenza {174, 16, Qt::AlignLeft};

void cell(
    ReportBand &band, const Col &c, double y, double h, const QString &text, const ReportFont &font)
{
    // The text is inset by 0.6 mm on both sides, so the badge column, 0 to 20, writes between 0.6
    // and 19.4. This keeps right-aligned and left-aligned neighbours apart.
    band.addText(QRectF(c.x + 0.6, y, c.w - 1.2, h), text, font, c.a | Qt::AlignVCenter);
}

QString date(const QDate &d)
{
    // A date that is null in the table is invalid here and prints blank.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

TRpListaBadge::TRpListaBadge(const TDmListaBadge &data, Options options)
    : ListingReport(A4Page(QStringLiteral("Lista Badge")), data, std::move(options))
{
}

// A null customer was read as 0, so badges without one share a key.
QVariant TRpListaBadge::groupKey(int, int row) const
{
    return m_data.rows()[row].CLIENTE;
}

ReportBand TRpListaBadge::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(17); // the empty child band is the last 4 mm
    band.addText(QRectF(0, 0, w / 2, 6), QStringLiteral("Lista Badge"), ReportFont::sans(12, true));
    band.addText(QRectF(w / 2, 0, w / 2, 6), F::DateTime(m_options.printedAt), Value,
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 7, w, 6), m_options.companyName, ReportFont::sans(10, true));
    return band;
}

ReportBand TRpListaBadge::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const int cliente = m_data.rows()[firstRow].CLIENTE;
    ReportBand band(14);
    band.addText(QRectF(0, 0, 14, 6), QStringLiteral("Cliente"), Bold);
    band.addText(QRectF(14, 0, 16, 6), QString::number(cliente), Bold);
    // A number that isn't in the customer table gives an empty name, and the group shows the
    // number alone.
    band.addText(QRectF(31, 0, w - 31, 6), m_data.customerName(cliente), Bold);
    // Runs just below the headings, which occupy 7 to 13 mm of the 14 mm band.
    band.addLine(QPointF(0, 13.5), QPointF(w, 13.5));
    cell(band, Badge, 7, 6, QStringLiteral("Nr. Badge"), Bold);
    cell(band, Nome, 7, 6, QStringLiteral("Nominativo"), Bold);
    cell(band, Importo, 7, 6, QStringLiteral("Importo convenz."), Bold);
    cell(band, Menu, 7, 6, QStringLiteral("Menù"), Bold);
    cell(band, Attribuzione, 7, 6, QStringLiteral("Data attribuzione"), Bold);
    cell(band, Strisciata, 7, 6, QStringLiteral("Ultima strisciata"), Bold);
    cell(band, Scadenza, 7, 6, QStringLiteral("Scadenza"), Bold);
    return band;
}

ReportBand TRpListaBadge::detail(int row)
{
    const ListaBadgeRow &r = m_data.rows()[row];
    ReportBand band(4.5);
    cell(band, Badge, 0, 4.5, QString::number(r.BADGE), Value);
    cell(band, Nome, 0, 4.5, r.NOME, Value);
    cell(band, Importo, 0, 4.5, F::Money(r.IMPORTO), Value);
    // The row holds only the menu's ID; an ID without a description prints blank.
    cell(band, Menu, 0, 4.5, m_data.menuDescription(r.ID_MENU), Value);
    cell(band, Attribuzione, 0, 4.5, date(r.DATAATTRIBUZIONE), Value);
    cell(band, Strisciata, 0, 4.5, date(r.DD_ULTIMASTRISCIATA), Value);
    cell(band, Scadenza, 0, 4.5, date(r.DATASCADENZA), Value);
    return band;
}

ReportBand TRpListaBadge::groupFooter(int, int, const ReportTotals &)
{
    // An empty band that only leaves 5 mm between one customer and the next.
    return ReportBand(5);
}

ReportBand TRpListaBadge::pageFooter(const ReportPageInfo &)
{
    ReportBand band(7);
    // The box spans 2 to 7 mm, leaving a gap above and filling the band to its end.
    band.addPageNumber(QRectF(0, 2, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"),
        Value, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpListaBadge::Document(const TDmListaBadge &data, const Options &options)
{
    // The temporary report only refers to data while the document is built, so data must not be
    // refilled during this call.
    return TRpListaBadge(data, options).document(QStringLiteral("Lista Badge"));
}
