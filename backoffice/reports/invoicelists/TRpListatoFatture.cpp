/*
 * Lays out the invoice listing and its totals. Esegui loads the rows and then builds the report,
 * whose overridden methods each supply one band: page header, period and column titles, invoice
 * line, totals, footer. One column table places titles, cells and totals, which keeps them
 * aligned. detail adds each amount to a named total and summary reads the sums back by the same
 * names.
 */
#include "TRpListatoFatture.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
using ListingBands::Bold;
using ListingBands::Title;
using ListingBands::Value;
constexpr double RowHeight = 4;

// Left to right; 190 mm, the width of the page inside its margins.
const ListingColumns Columns = ListingColumns::sideBySide(
    {
        {"cliente", "Cliente", 55, false},
        {"numero", "Nr. fattura", 14, true},
        {"data", "Data fattura", 16, false},
        {"lordo", "Importo lordo", 17, true},
        {"scperc", "Sc. %", 9, true},
        {"sconto", "Sconto", 14, true},
        {"scontato", "Imp. lordo scontato", 20, true},
        {"ivaperc", "IVA %", 9, true},
        {"iva", "IVA", 14, true},
        {"imponibile", "Imponibile", 17, true},
        {"stato", "T.", 5, false},
    },
    0.6);

// Zero printed blank.
QString money(double v)
{
    return F::BlankZero(F::Money(v));
}

// A rate of zero is left blank as well, so an invoice without discount shows neither a percentage
// nor a discount amount.
QString percent(double v)
{
    return F::BlankZero(F::UpToTwo(v));
}
} // namespace

// The selection is copied into m_dati, which later supplies the title and the printed period.
TRpListatoFatture::TRpListatoFatture(
    const TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, Options options)
    : ListingReport(A4Page(QStringLiteral("Listato Fatture")), data, std::move(options))
    , m_dati(dati)
{
}

// The codes are those ControllaParametri puts in TipoFattura. The comparison is exact, and any
// other text, the empty one included, gets the general title.
QString TRpListatoFatture::Titolo(const QString &tipo)
{
    if (tipo == QLatin1String("T"))
        return QStringLiteral("Lista fatture ticket");
    if (tipo == QLatin1String("O"))
        return QStringLiteral("Lista fatture convenzioni");
    if (tipo == QLatin1String("B"))
        return QStringLiteral("Lista fatture buoni/badge");
    if (tipo == QLatin1String("C"))
        return QStringLiteral("Lista fatture ver. contanti");
    return QStringLiteral("Listato Fatture");
}

ReportBand TRpListatoFatture::pageHeader(const ReportPageInfo &)
{
    // The company name is cut to its first 40 characters.
    return ListingBands::companyOverTitle(pageSetup().contentWidth(),
        m_options.companyName.left(40), Titolo(m_dati.TipoFattura), m_options.printedAt, Title,
        Value);
}

ReportBand TRpListatoFatture::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    // The 18 mm hold the period box from 0 to 6, a 1 mm gap, the title box from 7 to 17 and 1 mm
    // before the first invoice.
    ReportBand band(18);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 18, 6), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(19, 0, 90, 6),
        m_dati.DataInizio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
            + m_dati.DataFine.toString(QStringLiteral("dd/MM/yyyy")),
        Bold);
    // The column titles.
    band.addBox(QRectF(0, 7, w, 10), m_options.frameWidth, m_options.bandColor);
    Columns.addWrappedHeadings(band, 7.5, Bold);
    return band;
}

ReportBand TRpListatoFatture::detail(int row)
{
    const ListatoFattureRow &r = m_data.rows()[row];
    // Derived here from gross and percentage: 200.00 at 5 gives 10.00. The same value is printed
    // and added to the total.
    const double sconto = r.LORDOIVA1 * r.SCONTO / 100;
    ReportBand band(RowHeight);
    // The cells go by position, in the order of Columns; a column added or moved there needs the
    // same change here and in summary.
    Columns.addRow(band, 0, RowHeight,
        {r.RAGIONESOCIALE, QString::number(r.NUMEROFATTURA),
            r.DATAOPERAZIONE.toString(QStringLiteral("dd/MM/yyyy")), F::Money(r.LORDOIVA1),
            percent(r.SCONTO), money(sconto), F::Money(r.TOTALESCONTATO), percent(r.ALIQUOTA),
            money(r.IVA), F::Money(r.IMPONIBILE), r.FTTIPOELABORAZIONE},
        Value);
    // These names are the keys summary looks up, so a name changed here has to change there too.
    band.addTotal("lordo", r.LORDOIVA1);
    band.addTotal("sconto", sconto);
    band.addTotal("scontato", r.TOTALESCONTATO);
    band.addTotal("iva", r.IVA);
    band.addTotal("imponibile", r.IMPONIBILE);
    return band;
}

ReportBand TRpListatoFatture::summary(const ReportTotals &t)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(7);
    band.addBox(QRectF(0, 1, w, 6), m_options.frameWidth, m_options.bandColor);
    // Empty texts hold the places of the columns without a total, so that each sum falls under its
    // own amounts. The last column, "T.", gets no cell.
    Columns.addRow(band, 1, 6,
        {QStringLiteral("Totali"), QString(), QString(), money(t.value("lordo")), QString(),
            money(t.value("sconto")), money(t.value("scontato")), QString(), money(t.value("iva")),
            money(t.value("imponibile"))},
        Bold);
    return band;
}

ReportBand TRpListatoFatture::pageFooter(const ReportPageInfo &)
{
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Value);
}

ReportDocument TRpListatoFatture::Esegui(
    TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, const Options &options)
{
    // The rows must be loaded before the report is built, because the report only reads what data
    // already holds.
    data.ApriListato(dati);
    return TRpListatoFatture(data, dati, options).document(Titolo(dati.TipoFattura));
}

ReportDocument StampaListatoFatture(
    Database &db, const TDatiStampaListatoFatture &dati, const TRpListatoFatture::Options &options)
{
    // The data object lives for this call only, which covers the whole building of the report in
    // Esegui.
    TDmRpListatoFatture data(db);
    return TRpListatoFatture::Esegui(data, dati, options);
}
