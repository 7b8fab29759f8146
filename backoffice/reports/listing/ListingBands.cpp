/*
 * Builds the heading and footer bands of listings, each function filling a new ReportBand with
 * texts placed in millimetres and returning it by value. The caller's width sets the right edge,
 * and a line shared by two texts is split at half of it.
 */
#include "ListingBands.h"

#include "SalesReportFormats.h"

namespace ListingBands {

ReportBand companyOverTitle(double width, const QString &company, const QString &title,
    const QDateTime &printedAt, const ReportFont &titleFont, const ReportFont &dateFont)
{
    // The lines cover 0 to 6 and 7 to 13, which leaves 1 mm free at the bottom of the 14.
    ReportBand band(14);
    band.addText(QRectF(0, 0, width, 6), company, titleFont);
    band.addText(QRectF(0, 7, width / 2, 6), title, titleFont);
    band.addText(QRectF(width / 2, 7, width / 2, 6),
        QStringLiteral("Data e ora stampa: ") + SalesReportFormats::DateTime(printedAt), dateFont,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand titleOverCompany(double width, const QString &title, const QString &company,
    const QDateTime &printedAt, const ReportFont &titleFont)
{
    ReportBand band(13);
    band.addText(QRectF(0, 0, width / 2, 6), title, titleFont);
    band.addText(QRectF(width / 2, 0, width / 2, 6), SalesReportFormats::DateTime(printedAt),
        ReportFont::sans(10), Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 6, width, 6), company, titleFont);
    return band;
}

ReportBand pageNumberFooter(
    double width, const ReportFont &font, bool shown, double height, double top)
{
    // With the default top of 1, the 5 mm line ends exactly at the default height of 6; a larger
    // top needs a larger height to stay inside the band.
    ReportBand band(height);
    if (shown)
        band.addPageNumber(QRectF(0, top, width, 5), QStringLiteral("Pagina: %1"), font,
            Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

} // namespace ListingBands
