#pragma once

#include "ListingOptions.h"
#include "ReportLayout.h"
#include "ReportPages.h"

#include <QDateTime>

// The page set-up and the page bands that the back office's listings share.
namespace ListingBands {

// The type of the A4 listings: the values at 7 points, headings and totals in bold, the
// report's title at 12.
inline const ReportFont Value = ReportFont::sans(7);
inline const ReportFont Bold = ReportFont::sans(7, true);
inline const ReportFont Title = ReportFont::sans(12, true);

// The company name on the first line; the report's title under it on the left and
// "Data e ora stampa: " with the print time on the right. 14 mm high.
ReportBand companyOverTitle(double width, const QString &company, const QString &title,
    const QDateTime &printedAt, const ReportFont &titleFont, const ReportFont &dateFont);

// The report's title on the left with the print time on the right, the company name under
// them. 13 mm high.
ReportBand titleOverCompany(double width, const QString &title, const QString &company,
    const QDateTime &printedAt, const ReportFont &titleFont);

// "Pagina: N" at the right of a footer band `height` high, its line `top` below the band's
// top; with `shown` false the band keeps its height and prints nothing.
ReportBand pageNumberFooter(
    double width, const ReportFont &font, bool shown = true, double height = 6, double top = 1);

} // namespace ListingBands
