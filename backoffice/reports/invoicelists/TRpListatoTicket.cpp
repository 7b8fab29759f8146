/*
 * Prints the meal-ticket slots of a period in one group per issuer. Esegui loads the rows first;
 * the report then groups them by issuer code, and the group header names the issuer and repeats
 * the column titles. detail adds quantity and amount to two named totals, which groupFooter prints
 * under their columns.
 */
#include "TRpListatoTicket.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double RowHeight = 4.5;

// The last number of a column is its left edge in mm: the first ends at 26 and the second starts
// at 28. The last one runs from 120 to 190.
const ListingColumns Columns(
    {
        {"", "Data operazione", 26, false, 0},
        {"", "Numero oper.", 20, true, 28},
        {"", "Q.tà", 14, true, 50},
        {"", "Prezzo unitario", 24, true, 66},
        {"", "Prezzo totale", 24, true, 92},
        {"", "Cliente", 70, false, 120},
    },
    0.5);
} // namespace

TRpListatoTicket::TRpListatoTicket(
    const TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, Options options)
    : ListingReport(A4Page(QStringLiteral("Listato ticket")), data, std::move(options))
    , m_dati(dati)
{
}

// There is a single group level, so the level is ignored. The rows have to arrive with each
// issuer's slots together, as TDmRpListatoTicket delivers them.
QVariant TRpListatoTicket::groupKey(int, int row) const
{
    return m_data.rows()[row].CODICE;
}

ReportBand TRpListatoTicket::pageHeader(const ReportPageInfo &)
{
    return ListingBands::companyOverTitle(pageSetup().contentWidth(), m_options.companyName,
        QStringLiteral("Lista Ticket "), m_options.printedAt, Title, Value);
}

// Only the period stands here; the column titles belong to groupHeader, under the issuer's name.
ReportBand TRpListatoTicket::columnHeader(const ReportPageInfo &)
{
    ReportBand band(7);
    band.addBox(
        QRectF(0, 0, pageSetup().contentWidth(), 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 20, 6), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(21, 0, 100, 6),
        F::Date(m_dati.DataInizio) + QStringLiteral("   al:   ") + F::Date(m_dati.DataFine), Bold);
    return band;
}

ReportBand TRpListatoTicket::groupHeader(int, int firstRow)
{
    // The first row can speak for the group, since code and issuer name are the same for its
    // slots.
    const ListatoTicketRow &r = m_data.rows()[firstRow];
    ReportBand band(13);
    band.addText(QRectF(0, 1, 14, 5), QString::number(r.CODICE), Bold);
    band.addText(QRectF(16, 1, 120, 5), r.DITTATICKET, Bold);
    band.addBox(
        QRectF(0, 7, pageSetup().contentWidth(), 5.5), m_options.frameWidth, m_options.bandColor);
    Columns.addHeadings(band, 7, 5.5, Bold);
    return band;
}

ReportBand TRpListatoTicket::detail(int row)
{
    const ListatoTicketRow &r = m_data.rows()[row];
    // Deposits have no operation number.
    ReportBand band(RowHeight);
    // The operation number decides the second cell: 0 prints "VERSA", 1532 prints "1532".
    Columns.addRow(band, 0, RowHeight,
        {r.DATAOPERAZIONE.toString(QStringLiteral("dd/MM/yyyy")),
            r.NR_OPERAZIONE == 0 ? QStringLiteral("VERSA") : QString::number(r.NR_OPERAZIONE),
            QString::number(r.QUANTITA), F::Money(r.TAGLIO), F::Money(r.TOTALE), r.CLIENTE},
        Value);
    // groupFooter reads these two sums by the same names.
    band.addTotal("quantita", r.QUANTITA);
    band.addTotal("totale", r.TOTALE);
    return band;
}

ReportBand TRpListatoTicket::groupFooter(int, int, const ReportTotals &t)
{
    ReportBand band(8);
    // The rule spans from the quantity column to the end of the total column, from 50 to 116 mm.
    // These indexes, like the 2 and 4 of the cells below, follow the order of Columns.
    band.addLine(QPointF(Columns[2].x, 0.5), QPointF(Columns[4].x + Columns[4].width, 0.5));
    Columns.addCell(band, 2, 1, 5, F::Integer(t.value("quantita")), Bold);
    Columns.addCell(band, 4, 1, 5, F::Money(t.value("totale")), Bold);
    return band;
}

ReportBand TRpListatoTicket::pageFooter(const ReportPageInfo &)
{
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Value);
}

ReportDocument TRpListatoTicket::Esegui(
    TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, const Options &options)
{
    // Loading comes first, as the report takes its rows from data while the document is built.
    data.Carica(dati);
    return TRpListatoTicket(data, dati, options).document(QStringLiteral("Listato ticket"));
}
