/*
 * Lays out a bill listing in bands over rows that the data module has already loaded. Execute runs
 * the query first and then builds the report on the same data object, so the bands only read rows
 * and never query them. Each detail band prints one sale and also registers its amounts under the
 * column keys; the totals band asks for the sums by those same keys, once for each desk and once
 * for the whole period. A key must therefore match in the column table, in detail and in totals.
 */
#include "TRpListatoConti.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
using ListingBands::Bold;
using ListingBands::Title;
using ListingBands::Value;
constexpr double RowHeight = 4;

// Left to right; the headings break at their line feeds.
const ListingColumns Columns = ListingColumns::sideBySide(
    {
        {"progr", "Progr.", 16, true},
        {"tav", "N° tav", 10, true},
        {"cop", "N° cop", 10, true},
        {"importo", "Importo \n(A)", 16, true},
        {"maggsc", "Imp. Magg - Sc. (B)", 16, true},
        {"netto", "Importo Totale\n(A+B)", 17, true},
        {"badge", "Importo Badge", 15, true},
        {"buono", "Importo Buono", 15, true},
        {"ticket", "Importo Ticket", 15, true},
        {"carta", "Importo Carta Cr.", 15, true},
        {"contanti", "Importo Contanti", 16, true},
        {"extra", "Importo extra", 15, true},
        {"doc", "Doc", 8, false},
        {"data", "Data documento", 27, false},
        {"cliente", "Cliente", 12, true},
        {"nrbadge", "Nr Badge", 12, true},
        {"pren", "Nr. Pren.", 14, false},
        {"nome", "", 28, false},
    },
    0.6);

// The amount becomes text before the zero test, so a zero sum leaves its cell empty. Cells that
// must show 0,00 call F::Money directly instead.
QString zeroBlank(double v)
{
    return F::BlankZero(F::Money(v));
}
} // namespace

TRpListatoConti::TRpListatoConti(
    const TDmListatoConti &data, const TDatiStampaListatoConti &dati, Options options)
    : GroupTotalsListing(A4Page(QStringLiteral("Listato conti"), true, QMarginsF(10, 8, 10, 8)),
        data, std::move(options))
    , m_dati(dati)
{
}

// The desk number is the only grouping, so the level is ignored. The rows have to arrive desk by
// desk, otherwise one desk would be split over several groups.
QVariant TRpListatoConti::groupKey(int, int row) const
{
    return m_data.rows()[row].CASSA;
}

ReportBand TRpListatoConti::pageHeader(const ReportPageInfo &)
{
    ReportBand band = ListingBands::companyOverTitle(pageSetup().contentWidth(),
        m_options.companyName, QStringLiteral("Listato conti"), m_options.printedAt, Title, Value);
    band.setBackground(m_options.bandColor);
    band.setFrameWidth(m_options.frameWidth);
    return band;
}

ReportBand TRpListatoConti::columnHeader(const ReportPageInfo &)
{
    ReportBand band(8);
    band.addText(QRectF(0, 0, 18, 5), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(18, 0, 90, 5),
        F::DateTime(m_dati.DataInizio) + QStringLiteral(" al ") + F::DateTime(m_dati.DataFine),
        Bold);
    // Operator 0 means that none was chosen, and the caption is then left out together with the
    // name.
    if (m_dati.Operatore > 0) {
        band.addText(QRectF(120, 0, 16, 5), QStringLiteral("Operatore:"), Value);
        band.addText(QRectF(136, 0, 80, 5), m_dati.NomeOperatore, Bold);
    }
    return band;
}

ReportBand TRpListatoConti::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const int cassa = m_data.rows()[firstRow].CASSA;
    // The height holds the desk's box from 0 to 6, a gap of 1, and the headings' box from 7 to 19.
    ReportBand band(19);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 12, 6), QStringLiteral("Cassa"), Bold);
    band.addText(QRectF(13, 0, 12, 6), QString::number(cassa), Bold);
    band.addText(QRectF(26, 0, 120, 6), m_data.deskDescription(cassa), Bold);
    // The headings (the group's child band).
    band.addBox(QRectF(0, 7, w, 12), m_options.frameWidth, m_options.bandColor);
    // Starts half a unit below the top edge of the box drawn at 7, so the text does not touch the
    // frame.
    Columns.addWrappedHeadings(band, 7.5, Bold);
    return band;
}

ReportBand TRpListatoConti::detail(int row)
{
    const ListatoContiRow &r = m_data.rows()[row];
    ReportBand band(RowHeight);
    // One text per column, in the order of Columns: inserting or moving a column means doing the
    // same here. A sale without a cover line leaves the covers cell empty, while a stored 0 is
    // passed on as a number; the extra amount is blank both when it is missing and when it is
    // zero.
    const QStringList values = {QString::number(r.PROGRESSIVO), F::BlankZero(F::Integer(r.NTAVOLO)),
        r.LKP_COPERTO ? F::Integer(*r.LKP_COPERTO) : QString(), F::Money(r.IMPORTO),
        zeroBlank(r.CLK_MAGGSCONTO), F::Money(r.IMPORTONETTO), zeroBlank(r.IMPBADGE),
        zeroBlank(r.IMPBUONO), zeroBlank(r.IMPTICKET), zeroBlank(r.IMPCARTACREDITO),
        F::Money(r.IMPCONTANTISENZARESTO), r.CLK_EXTRA ? zeroBlank(*r.CLK_EXTRA) : QString(),
        r.TIPODOCUMENTO, F::DateTime(r.DATA),
        r.CLIENTEBADGE ? QString::number(r.CLIENTEBADGE) : QString(),
        r.NUMEROBADGE ? QString::number(r.NUMEROBADGE) : QString(), r.NR_TICKET, r.DD_NOME};
    Columns.addRow(band, 0, RowHeight, values, Value);
    // Totals take the raw numbers, not the printed texts, so blanked zeros do not matter. Missing
    // covers add 0, and the extra amount is not summed.
    band.addTotal("cop", r.LKP_COPERTO.value_or(0));
    band.addTotal("importo", r.IMPORTO);
    band.addTotal("maggsc", r.CLK_MAGGSCONTO);
    band.addTotal("netto", r.IMPORTONETTO);
    band.addTotal("badge", r.IMPBADGE);
    band.addTotal("buono", r.IMPBUONO);
    band.addTotal("ticket", r.IMPTICKET);
    band.addTotal("carta", r.IMPCARTACREDITO);
    band.addTotal("contanti", r.IMPCONTANTISENZARESTO);
    return band;
}

ReportBand TRpListatoConti::totals(const ReportTotals &t, bool desk)
{
    const double w = pageSetup().contentWidth();
    // A desk's band is 3 units taller than its box, which leaves a gap before the next desk.
    ReportBand band(desk ? 9 : 6);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    // A desk without covers shows a blank, but the period's total shows its covers even when they
    // are 0.
    const QString cop = F::Integer(t.value("cop"));
    // The loop below finds the caption by this exact text, leading space included, so both must
    // change together.
    const QStringList values = {QStringLiteral(" Totali"), QString(),
        desk ? F::BlankZero(cop) : cop, F::Money(t.value("importo")), zeroBlank(t.value("maggsc")),
        F::Money(t.value("netto")), zeroBlank(t.value("badge")), zeroBlank(t.value("buono")),
        zeroBlank(t.value("ticket")), zeroBlank(t.value("carta")), F::Money(t.value("contanti"))};
    // The eleven texts end at the cash column; the columns from the extra amount onwards have no
    // total.
    Columns.addRow(band, 0, 6, values, Bold);
    // The caption reads from the left of its cell.
    for (ReportItem &item : band.items())
        if (item.text == QLatin1String(" Totali"))
            item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return band;
}

ReportBand TRpListatoConti::pageFooter(const ReportPageInfo &)
{
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Value);
}

ReportDocument TRpListatoConti::Execute(
    TDmListatoConti &data, const TDatiStampaListatoConti &dati, const Options &options)
{
    // Must come before the report is built: the report takes the data as const and reads the rows
    // this call loads.
    data.OpenBillsQuery(dati);
    return TRpListatoConti(data, dati, options).document(QStringLiteral("Listato conti"));
}
