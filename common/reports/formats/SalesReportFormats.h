#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The numbers and dates of the reports and of the printed sale documents, in the Italian
// conventions (decimal comma, "." between thousands) whatever the system's locale.
//
// One rounding for every amount, percentage and count: to the decimals shown, half away
// from zero (UtilsCurrency::RoundToDecimals: 0,125 prints as "0,13", -2,5 as "-3"); a
// value that rounds to zero prints without a sign, so BlankZero blanks it.
namespace SalesReportFormats {

QString Integer(double value); // ",0": thousands, no decimals
QString Money(double value); // ",0.00": thousands, two decimals
QString UpToTwo(double value); // ",0.##": thousands, at most two decimals
// "%.2f": two decimals, no thousands.
QString Fixed2(double value);
// As few decimals as the value needs, no thousands ("3", "0,5").
QString Quantity(double value);
// Blank where the text would be "0" or "0,00".
QString BlankZero(const QString &text);
QString DateTime(const QDateTime &value); // dd/mm/yyyy hh:nn:ss
// dd/mm/yyyy of a date or a date-time; empty for a missing one.
QString Date(const QVariant &value);

} // namespace SalesReportFormats
