#pragma once

#include "ReportBand.h"

#include <QColor>
#include <QDate>

// The look the customers' account prints share: their fonts, the grey behind their
// headings, their row height, how they print a period and a balance, and their totals band.
namespace CustomerPrintLook {

inline const ReportFont Small = ReportFont::sans(8);
inline const ReportFont Bold = ReportFont::sans(8, true);
inline const ReportFont Bold10 = ReportFont::sans(10, true);
inline const ReportFont Title = ReportFont::sans(12, true);
inline const QColor LightGrey(0xD3, 0xD3, 0xD3);
constexpr double RowHeight = 4.5;

// "dd/MM/yyyy al dd/MM/yyyy".
QString period(const QDate &from, const QDate &to);
// An amount of money; "0" when it rounds to nothing.
QString balance(double value);
// A band `height` high with a rule along its top across `width` and the caption
// "Totali/saldo", `captionWidth` wide, under it on the left.
ReportBand totalsBand(double height, double width, double captionWidth);

} // namespace CustomerPrintLook
