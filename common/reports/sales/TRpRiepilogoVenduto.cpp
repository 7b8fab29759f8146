/*
 * Lays out the printed sales summary band by band from rows that are already loaded. Execute opens
 * the query, loads the rows and returns a document without pages when there are none; otherwise
 * the constructor fixes the column edges and build() produces the pages. Each detail row adds its
 * figures to totals named qta, importo and maturato, and the class footer and the final summary
 * read them back under the same names. The flags set in ArrangeColumns decide which optional
 * columns appear, so headings, cells and totals must test the same ones. PrintSalesSummary sends
 * the result only when it has a page.
 */
#include "TRpRiepilogoVenduto.h"

#include "ReportOutput.h"
#include "ReportPages.h"
#include "SalesReportFormats.h"

#include <cmath>

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(8);
const ReportFont ValueBold = ReportFont::sans(8, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr double RowHeight = 4.5;

// Rounds to the nearest hundredth, halves away from zero: 0.375 becomes 37.5, then 38, then 0.38.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Formats a duration as hours, minutes and seconds, or as an empty text when there is no average.
// Hours are not wrapped at 24.
QString serviceTime(const std::optional<double> &seconds)
{
    if (!seconds)
        return {};
    // Rounding comes before the split so that a carry reaches the minutes: 59.7 gives 00:01:00 and
    // 3725.6 gives 01:02:06.
    const qint64 s = qint64(std::llround(*seconds));
    const qint64 h = s / 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// Keeps a reference to data, which must outlive the report, but its own copies of dati and
// options.
TRpRiepilogoVenduto::TRpRiepilogoVenduto(
    const TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati, Options options)
    : BandReport(A4Page(QStringLiteral("Stampa riepilogativa venduto")))
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
    // Reads m_data and m_dati, so it runs once the members are set.
    ArrangeColumns();
}

void TRpRiepilogoVenduto::ArrangeColumns()
{
    m_perc = m_dati.PercMaturato;
    // The service time is a back-office column: for test bills it stays off even when the caller
    // asks for it.
    m_media = m_dati.MediaTempoEvasione && m_data.flavour() == SoldFlavour::BackOffice;
    // Starts from the default edges. With the service time alone, media then moves from 145 to 111
    // and its 25 mm column ends at 136.
    m_col = Columns();
    // Without the accrued columns the service time takes the place of the "%" column.
    if (m_media && !m_perc)
        m_col.media = m_col.perc;
}

// There is one group level, so the level is ignored and the class code alone is the key.
QVariant TRpRiepilogoVenduto::groupKey(int, int row) const
{
    return m_data.items()[row].CLASSMERCEOLOGICA;
}

std::optional<double> TRpRiepilogoVenduto::accrued(const SoldItem &item) const
{
    // A null percentage means the class accrues nothing and gives no value, while a percentage of
    // 0 gives an amount of 0.
    const QVariant perc = m_data.classOf(item.CLASSMERCEOLOGICA).NR_PERCDAMATURARE;
    if (perc.isNull())
        return std::nullopt;
    // Test bills accrue on IMPORTORIGHE, which leaves the variants out: a pizza at 6 with variants
    // for 1.5 counts 6 here, against 7.5 in PREZZOTOTALE().
    const double base
        = m_data.flavour() == SoldFlavour::TestBills ? item.IMPORTORIGHE : item.PREZZOTOTALE();
    // Rounding each row makes the totals the sum of the printed amounts: 36 and 10 at 10% accrue
    // 3.60 and 1.00, so the class shows 4.60.
    return cents(base * perc.toDouble() * 0.01);
}

ReportBand TRpRiepilogoVenduto::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    // The band height and the title's position are fixed, so without a company name the first 6 mm
    // stay blank and nothing moves up.
    if (!m_options.companyName.isEmpty())
        band.addText(QRectF(0, 0, w, 6), m_options.companyName, Title);
    band.addText(QRectF(0, 6, w * 0.6, 6), QStringLiteral("Stampa riepilogativa venduto"), Title);
    band.addText(QRectF(w * 0.5, 6, w * 0.5, 6),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Value, Right);
    band.setBackground(m_options.bandColor);
    band.setFrameWidth(m_options.frameWidth);
    return band;
}

ReportBand TRpRiepilogoVenduto::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(9); // the empty child band below is the last 3 mm
    band.addText(QRectF(0, 0, 20, 5), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(20, 0, 95, 5),
        F::DateTime(m_dati.DataInizio) + QStringLiteral(" al ") + F::DateTime(m_dati.DataFine),
        ValueBold);
    // The test-bill summary names the choice after its caption; the back office's shows the
    // name in the caption's place.
    const bool captions = m_data.flavour() == SoldFlavour::TestBills;
    // Places one selection on the period's line. With captions, the room for the caption is
    // estimated at 1.9 mm a character plus 1: SALA takes 8.6 mm, so a name in a 45 mm slot at 100
    // starts at 108.6 and has 36.4 mm left.
    const auto choice = [&](double x, double width, const QString &caption, const QString &name) {
        if (captions) {
            const double room = caption.size() * 1.9 + 1;
            band.addText(QRectF(x, 0, room, 5), caption, Value);
            band.addText(QRectF(x + room, 0, width - room, 5), name, ValueBold);
        } else {
            band.addText(QRectF(x, 0, width, 5), name, ValueBold);
        }
    };
    // A room of 0 means no selection and prints nothing. In the back office the slot starts at
    // 115, where the period's text box ends, and stops at 152, just before the waiter's at 153.
    if (m_dati.Sala != 0)
        choice(captions ? 100 : 115, captions ? 45 : 37, QStringLiteral("SALA"), m_dati.NomeSala);
    // The waiter takes what is left of the width, up to the right edge.
    if (m_dati.Cameriere != 0)
        choice(captions ? 146 : 153, w - (captions ? 146 : 153), QStringLiteral("CAMERIERE"),
            m_dati.NomeCameriere);
    return band;
}

// Draws two stacked boxes: the class in the first 6 mm, then, after a gap of 1 mm, the 9 mm of
// column headings. The first row of the group supplies the class code for both the number and the
// description.
ReportBand TRpRiepilogoVenduto::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const QString code = m_data.items()[firstRow].CLASSMERCEOLOGICA;
    ReportBand band(16);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 50, 6), QStringLiteral("Classificazione merceologica:"), ValueBold);
    band.addText(QRectF(52, 0, 15, 6), code, ValueBold);
    band.addText(QRectF(68, 0, w - 69, 6), m_data.classOf(code).DD_CLASSMERCEOLOGICA, ValueBold);
    // The headings (the group header's child band).
    band.addBox(QRectF(0, 7, w, 9), m_options.frameWidth, m_options.bandColor);
    // The inset of 0.8 mm on both sides is the same as in the detail cells, which is what lines
    // values up with headings: the quantity column, 75 to 88, ends its text at 87.2 in both.
    auto heading = [&](double x, double right, const QString &text, Qt::Alignment a) {
        band.addWrappedText(x + 0.8, 7.5, right - x - 1.6, text, ValueBold, a);
    };
    heading(m_col.codice, m_col.descrizione, QStringLiteral("Cod. art."), Qt::AlignLeft);
    heading(m_col.descrizione, m_col.qta, QStringLiteral("Descrizione articolo"), Qt::AlignLeft);
    heading(m_col.qta, m_col.prezzo, QStringLiteral("Qtà"), Qt::AlignRight);
    heading(m_col.prezzo, m_col.perc,
        m_data.flavour() == SoldFlavour::TestBills ? QStringLiteral("Prezzo Totale €")
                                                   : QStringLiteral("Prezzo Totale"),
        Qt::AlignRight);
    if (m_perc) {
        heading(m_col.perc, m_col.maturato, QStringLiteral("%"), Qt::AlignRight);
        heading(m_col.maturato, m_col.media, QStringLiteral("Importo maturato"), Qt::AlignRight);
    }
    // The width is given as 25 because media may have been moved, and then omaggio is no longer
    // the edge next to it.
    if (m_media)
        heading(
            m_col.media, m_col.media + 25, QStringLiteral("Media Tempo evasione"), Qt::AlignCenter);
    if (m_data.flavour() == SoldFlavour::BackOffice)
        heading(m_col.omaggio, m_col.end, QStringLiteral("Omaggio"), Qt::AlignCenter);
    return band;
}

// Prints one row and feeds the totals. The optional cells follow the same conditions as the
// headings in groupHeader.
ReportBand TRpRiepilogoVenduto::detail(int row)
{
    const SoldItem &item = m_data.items()[row];
    ReportBand band(RowHeight);
    auto cell = [&](double x, double right, const QString &text, Qt::Alignment a) {
        band.addText(QRectF(x + 0.8, 0, right - x - 1.6, RowHeight), text, Value, a);
    };
    cell(m_col.codice, m_col.descrizione, QString::number(item.ARTICOLO), Right);
    cell(m_col.descrizione, m_col.qta, item.DESCRIZIONE, Qt::AlignLeft | Qt::AlignVCenter);
    cell(m_col.qta, m_col.prezzo, F::Integer(item.QTAORDINATA), Right);
    cell(m_col.prezzo, m_col.perc, F::Money(item.PREZZOTOTALE()), Right);
    // The totals are found again by name in totalsBand, so a name changed here must change there
    // too.
    band.addTotal(QStringLiteral("qta"), item.QTAORDINATA);
    band.addTotal(QStringLiteral("importo"), item.PREZZOTOTALE());
    if (m_perc) {
        const QVariant perc = m_data.classOf(item.CLASSMERCEOLOGICA).NR_PERCDAMATURARE;
        if (!perc.isNull())
            cell(m_col.perc, m_col.maturato, F::BlankZero(F::UpToTwo(perc.toDouble())), Right);
        // A class without a percentage leaves the cell empty and adds nothing to the accrued
        // total.
        if (const auto a = accrued(item)) {
            cell(m_col.maturato, m_col.media, F::BlankZero(F::Money(*a)), Right);
            band.addTotal(QStringLiteral("maturato"), *a);
        }
    }
    if (m_media)
        cell(m_col.media, m_col.media + 25, serviceTime(item.MEDIA), Centre);
    if (m_data.flavour() == SoldFlavour::BackOffice) {
        // The gift check box.
        const double x = (m_col.omaggio + m_col.end) / 2 - 1.5;
        band.addBox(QRectF(x, 0.75, 3, 3), 0.2);
        if (item.OMAGGIO)
            band.addText(QRectF(x, 0.75, 3, 3), QStringLiteral("X"), ValueBold, Centre);
    }
    return band;
}

// Shared by the class footer and the report's summary. Only the class footer asks for the share,
// and its band is 3 mm taller than the box to leave space before what follows.
ReportBand TRpRiepilogoVenduto::totalsBand(
    const QString &caption, const ReportTotals &totals, bool withShare)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(withShare ? 9 : 6);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 40, 6), caption, ValueBold);
    auto cell = [&](double x, double right, const QString &text) {
        band.addText(QRectF(x + 0.8, 0, right - x - 1.6, 6), text, ValueBold, Right);
    };
    cell(m_col.qta, m_col.prezzo, F::Integer(totals.value(QStringLiteral("qta"))));
    cell(m_col.prezzo, m_col.perc, F::Money(totals.value(QStringLiteral("importo"))));
    if (m_perc)
        cell(m_col.maturato, m_col.media,
            F::BlankZero(F::Money(totals.value(QStringLiteral("maturato")))));
    if (withShare) {
        const double amount = totals.value(QStringLiteral("importo"));
        const double grand = m_data.grandTotal();
        QString share;
        // A grand total of 0, as when all rows are gifts, leaves the share empty instead of
        // dividing by zero. With 46 out of 61.5 the share is 74.80.
        if (grand != 0)
            share
                = QStringLiteral("%1 %2").arg(F::Fixed2(amount / grand * 100), QStringLiteral("%"));
        band.addText(
            QRectF(m_col.media + 1.5, 0, 27, 6), QStringLiteral("Perc. su Totale: "), ValueBold);
        band.addText(QRectF(m_col.omaggio - 0.8, 0, m_col.end - m_col.omaggio + 0.8, 6), share,
            ValueBold, Right);
    }
    return band;
}

ReportBand TRpRiepilogoVenduto::groupFooter(int, int, const ReportTotals &totals)
{
    return totalsBand(QStringLiteral(" Totali"), totals, true);
}

ReportBand TRpRiepilogoVenduto::summary(const ReportTotals &totals)
{
    return totalsBand(QStringLiteral(" Totali"), totals, false);
}

ReportBand TRpRiepilogoVenduto::pageFooter(const ReportPageInfo &)
{
    ReportBand band(7);
    band.addPageNumber(
        QRectF(0, 2, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"), Value, Right);
    return band;
}

// The query must be opened and the rows loaded before the report is constructed, since the report
// only reads the module.
ReportDocument TRpRiepilogoVenduto::Execute(
    TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati, const Options &options)
{
    data.OpenSoldQuery(dati);
    data.LoadSoldByClass();
    ReportDocument doc;
    if (data.items().isEmpty())
        return doc;
    TRpRiepilogoVenduto report(data, dati, options);
    doc = report.build();
    // Set after build(), whose result replaces the whole document.
    doc.title = QStringLiteral("Stampa riepilogativa venduto");
    return doc;
}

bool PrintSalesSummary(TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati,
    const TRpRiepilogoVenduto::Options &options, const ReportDestination &destination,
    ReportDevices &devices)
{
    const ReportDocument doc = TRpRiepilogoVenduto::Execute(data, dati, options);
    // Nothing reaches the destination or the devices when the document has no page.
    if (doc.pageCount() == 0)
        return false;
    ReportOutput::send(doc, destination, devices);
    return true;
}
