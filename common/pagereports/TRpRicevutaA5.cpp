/*
 * Lays out a prepared receipt as bands, writing each item once per copy. BuildRicevutaA5 reads the
 * settings and the content through the shared template, whose build() call draws on the header,
 * detail and footer bands defined here. All three bands add their text through addText, which
 * keeps the two copies equal. StampaRicevutaA5 sends the finished document to its destination.
 */
#include "TRpRicevutaA5.h"

#include "SalesReportFormats.h"

namespace {

const ReportFont Normal = ReportFont::sans(9);
const ReportFont Bold = ReportFont::sans(9, true);
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

TRpRicevutaA5::TRpRicevutaA5(TRpRicevutaContent content, const TRpRicevutaSettings &settings)
    : TRpRicevutaReport(QSizeF(2 * CopyWidth, 210), std::move(content), settings)
{
}

void TRpRicevutaA5::addText(ReportBand &band, const QRectF &rect, const QString &text,
    const ReportFont &font, Qt::Alignment alignment) const
{
    // Callers pass optional texts untested, such as a title that is turned off or a price of 0,
    // and rely on this check to leave them out of both copies.
    if (text.isEmpty())
        return;
    band.addText(rect, text, font, alignment);
    // With LeftSecond 0 the title at 8 mm is repeated at 156.5 mm; with LeftSecond 2 it lands at
    // 158.5 mm.
    band.addText(rect.translated(CopyWidth + m_settings.LeftSecond, 0), text, font, alignment);
}

ReportBand TRpRicevutaA5::pageHeader(const ReportPageInfo &)
{
    ReportBand band(56);
    addText(band, QRectF(8, 16, 40, 7), m_content.title, ReportFont::sans(12, true));
    addText(band, QRectF(50, 16, 35, 7), m_content.number, ReportFont::sans(12, true));
    addText(band, QRectF(95, 16, 45, 7), m_content.date, ReportFont::sans(10), Right);
    addText(band, QRectF(95, 23, 45, 6), m_content.table, ReportFont::sans(10), Right);
    double y = 32;
    for (const QString &line : m_content.customer) {
        // The test compares the text and not the position, so a later line equal to the first is
        // bold too.
        addText(
            band, QRectF(8, y, 132, 5), line, line == m_content.customer.first() ? Bold : Normal);
        y += 5;
    }
    return band;
}

ReportBand TRpRicevutaA5::detail(int row)
{
    const TFieldArticoli &r = m_content.DxDettaglio[row];
    ReportBand band(5);
    addText(band, QRectF(4, 0, 12, 5), RicevutaQuantityText(r), Normal, Right);
    addText(band, QRectF(19, 0, 75, 5), r.DESCRIZIONE, Normal);
    addText(band, QRectF(95, 0, 20, 5), RicevutaPriceText(r.PREZZOUNITARIO), Normal, Right);
    addText(band, QRectF(116, 0, 24, 5), RicevutaPriceText(r.QTAORDINATA * r.PREZZOUNITARIO),
        Normal, Right);
    return band;
}

ReportBand TRpRicevutaA5::pageFooter(const ReportPageInfo &)
{
    ReportBand band;
    // Each amount has its own fixed height (0, 6 or 12 mm), so one that is missing leaves a gap
    // and does not move the others.
    const auto amountLine = [&](double y, const QString &label, double amount) {
        addText(band, QRectF(60, y, 55, 5), label, Normal);
        addText(band, QRectF(116, y, 24, 5), RicevutaPriceText(amount), Normal, Right);
    };
    if (!m_content.discountLabel.isEmpty())
        amountLine(0, m_content.discountLabel, m_content.discountAmount);
    if (m_content.paid != 0)
        amountLine(6, QStringLiteral("CORRISPETTIVO PAGATO"), m_content.paid);
    if (m_content.unpaid != 0)
        amountLine(12, QStringLiteral("CORRISPET.NON PAGATO"), m_content.unpaid);

    // The total and the VAT lines, under the amounts.
    addText(band, QRectF(100, 19, 40, 7), SalesReportFormats::Money(m_content.total),
        ReportFont::sans(12, true), Right);
    double y = 28;
    for (const TRpRicevutaVatLine &vat : m_content.vatLines) {
        addText(band, QRectF(55, y, 20, 5),
            SalesReportFormats::UpToTwo(vat.rate) + QLatin1Char('%'), Normal, Right);
        addText(band, QRectF(78, y, 28, 5), SalesReportFormats::Money(vat.taxable), Normal, Right);
        addText(band, QRectF(112, y, 28, 5), SalesReportFormats::Money(vat.vat), Normal, Right);
        y += 5;
    }
    // Three VAT lines leave y at 43 and the band at 45 mm; a fourth takes y to 48 and the band to
    // 50 mm.
    band.setHeight(qMax(45.0, y + 2));
    return band;
}

ReportDocument BuildRicevutaA5(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const IniFile &backOfficeIni)
{
    return BuildRicevutaLayout<TRpRicevutaA5>(dm, input, backOfficeIni);
}

void StampaRicevutaA5(TDmStampaVendita &dm, const TRpRicevutaInput &input,
    const IniFile &backOfficeIni, ReportDevices &devices, const ReportDestination &destination)
{
    ReportOutput::send(BuildRicevutaA5(dm, input, backOfficeIni), destination, devices);
}
