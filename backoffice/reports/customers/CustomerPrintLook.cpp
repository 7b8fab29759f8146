/*
 * Formats periods and balances and builds the totals band for the customer account prints.
 */
#include "CustomerPrintLook.h"

#include "SalesReportFormats.h"

#include <cmath>

QString CustomerPrintLook::period(const QDate &from, const QDate &to)
{
    return from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
        + to.toString(QStringLiteral("dd/MM/yyyy"));
}

QString CustomerPrintLook::balance(double value)
{
    // Tests the size without the sign, so 0.004 and -0.004 both print as "0", while -0.01 goes to
    // the money format.
    return std::abs(value) < 0.005 ? QStringLiteral("0") : SalesReportFormats::Money(value);
}

ReportBand CustomerPrintLook::totalsBand(double height, double width, double captionWidth)
{
    ReportBand band(height);
    band.addLine(QPointF(0, 0.5), QPointF(width, 0.5));
    band.addText(QRectF(0, 1, captionWidth, RowHeight), QStringLiteral("Totali/saldo"), Bold);
    return band;
}
