/*
 * Places a prepared receipt on a single pre-printed A4 sheet, taking the horizontal positions from
 * the settings and the heights from constants. BuildRicevutaPers1 goes through the shared
 * template, and the bands here read the content and settings held by the base class. Header and
 * detail print at the configured columns. The footer works in heights relative to FooterTop, so
 * the constants measured on the sheet are converted before use.
 */
#include "TRpRicevutaPers1.h"

#include "ReportText.h"
#include "SalesReportFormats.h"

namespace {

const ReportFont Normal = ReportFont::sans(9);
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
// Width of the box an amount is right-aligned in.
constexpr double AmountWidth = 14;

// The given left position is the start of the box, so the digits end 14 mm further right: an
// amount placed at 39 ends at 53. An empty text adds no item.
void addAmount(ReportBand &band, double left, double y, const QString &text)
{
    if (!text.isEmpty())
        band.addText(QRectF(left, y, AmountWidth, 5), text, Normal, Right);
}

} // namespace

TRpRicevutaPers1::TRpRicevutaPers1(TRpRicevutaContent content, const TRpRicevutaSettings &settings)
    : TRpRicevutaReport(QSizeF(210, 297), std::move(content), settings)
{
}

ReportBand TRpRicevutaPers1::pageHeader(const ReportPageInfo &)
{
    const TRpRicevutaSettings &s = m_settings;
    ReportBand band(56);
    const QString pag = QStringLiteral("Pag.");
    band.addText(QRectF(s.DistIntestaPrimo, 8, 10, 5), pag, Normal);
    // The number starts 2 mm after the measured end of the label, so it follows a change of font
    // or wording.
    band.addPageNumber(QRectF(s.DistIntestaPrimo + ReportText::width(pag, Normal) + 2, 8, 15, 5),
        QStringLiteral("%1"), Normal);
    band.addText(QRectF(s.DistIntestaPrimo, 16, 40, 5), m_content.date, Normal);
    if (!m_content.number.isEmpty())
        band.addText(QRectF(s.DistIntestaPrimo, 22, 40, 5), m_content.number, Normal);

    const QString tav = QStringLiteral("Tav.");
    band.addText(QRectF(s.DistDescri, 28, 10, 5), tav, Normal);
    // The table number follows 5 mm after the label's end.
    if (!m_content.table.isEmpty()) {
        band.addText(QRectF(s.DistDescri + ReportText::width(tav, Normal) + 5, 28, 20, 5),
            m_content.table, Normal);
    }
    double y = 36;
    for (const QString &line : m_content.customer) {
        if (!line.isEmpty())
            band.addText(QRectF(s.DistDescri, y, 120, 5), line, Normal);
        // An empty customer line still takes its 5 mm, which keeps the lines after it at their
        // usual height.
        y += 5;
    }
    return band;
}

ReportBand TRpRicevutaPers1::detail(int row)
{
    const TRpRicevutaSettings &s = m_settings;
    const TFieldArticoli &r = m_content.DxDettaglio[row];
    ReportBand band(5);
    const QString qta = RicevutaQuantityText(r);
    if (!qta.isEmpty())
        band.addText(QRectF(s.DistQta, 0, qMax(1.0, s.DistDescri - s.DistQta), 5), qta, Normal);
    // The description ends where the next column begins.
    const double descriEnd = s.StampaPrezziUnitari ? s.DistValPrezzo : s.DistValImporto;
    // With the default positions the width is 30 - 6 - 1 = 23 mm with unit prices and 39 - 6 - 1 =
    // 32 mm without. The lower limit of 1 keeps the box valid when the settings put the columns
    // closer together or in another order.
    const double width = qMax(1.0, descriEnd - s.DistDescri - 1);
    // Cutting the text to the column keeps a long description out of the price or amount beside
    // it.
    const QString descri = ReportText::cut(r.DESCRIZIONE, Normal, width);
    if (!descri.trimmed().isEmpty())
        band.addText(QRectF(s.DistDescri, 0, width, 5), descri, Normal);
    if (s.StampaPrezziUnitari)
        addAmount(band, s.DistValPrezzo, 0, RicevutaPriceText(r.PREZZOUNITARIO));
    addAmount(band, s.DistValImporto, 0, RicevutaPriceText(r.QTAORDINATA * r.PREZZOUNITARIO));
    return band;
}

ReportBand TRpRicevutaPers1::pageFooter(const ReportPageInfo &)
{
    const TRpRicevutaSettings &s = m_settings;
    const QSizeF paper = pageSetup().paperSize;
    // From FooterTop to the bottom margin, so that the cross lands on the sheet's box.
    ReportBand band(paper.height() - s.TopMargin - s.BottomMargin - FooterTop);

    if (!m_content.discountLabel.isEmpty()) {
        band.addText(QRectF(s.DistDescri, 0, 40, 5), m_content.discountLabel, Normal);
        addAmount(band, s.DistValImporto, 0, RicevutaPriceText(m_content.discountAmount));
    }
    if (m_content.paid != 0)
        addAmount(band, s.DistTotale, 6, RicevutaPriceText(m_content.paid));
    if (m_content.unpaid != 0)
        addAmount(band, s.DistTotale, 12, RicevutaPriceText(m_content.unpaid));

    // A negative value means no cross. Another document's title, or one left empty by the
    // settings, matches neither name and leaves the boxes unmarked.
    double cross = -1;
    if (m_content.title == QLatin1String("Ricevuta"))
        cross = CrossRicevuta;
    else if (m_content.title == QLatin1String("Fattura"))
        cross = CrossFattura;
    if (cross > 0) {
        // The sheet position becomes a band position here: 211 - 190 = 21 mm for a receipt, 233 -
        // 190 = 43 mm for an invoice.
        band.addText(QRectF(s.DistIntestaSecondo, cross - FooterTop, 5, 5), QStringLiteral("X"),
            ReportFont::sans(12, true), Qt::AlignCenter);
    }

    addAmount(band, s.DistTotale, 52, SalesReportFormats::Money(m_content.total));
    // VAT lines start at 60 mm in the band and take 6 mm each. With zero margins the band is 297 -
    // 190 = 107 mm high, so an eighth line, from 102 to 107, just fits.
    double y = 60;
    for (const TRpRicevutaVatLine &vat : m_content.vatLines) {
        band.addText(QRectF(s.DistDescri, y, 12, 5),
            SalesReportFormats::UpToTwo(vat.rate) + QLatin1Char('%'), Normal);
        addAmount(band, s.DistTotale, y, SalesReportFormats::Money(vat.taxable));
        addAmount(band, s.DistValImporto, y, SalesReportFormats::Money(vat.vat));
        y += 6;
    }
    return band;
}

ReportDocument BuildRicevutaPers1(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const IniFile &backOfficeIni)
{
    return BuildRicevutaLayout<TRpRicevutaPers1>(dm, input, backOfficeIni);
}

void StampaRicevutaPers1(TDmStampaVendita &dm, const TRpRicevutaInput &input,
    const IniFile &backOfficeIni, ReportDevices &devices, const ReportDestination &destination)
{
    ReportOutput::send(BuildRicevutaPers1(dm, input, backOfficeIni), destination, devices);
}
