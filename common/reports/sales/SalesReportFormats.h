#pragma once

#include <QDateTime>
#include <QString>

// The value masks of the sales reports, in the Italian conventions: ",0" thousands and no
// decimals, ",0.00" two decimals, ",0.##" at most two.
namespace SalesReportFormats {

QString Integer(double value); // ",0"
QString Money(double value); // ",0.00"
QString UpToTwo(double value); // ",0.##"
// Blank where the text would be "0" or "0,00".
QString BlankZero(const QString &text);
QString DateTime(const QDateTime &value); // dd/mm/yyyy hh:nn:ss
QString Date(const QDateTime &value); // dd/mm/yyyy
// "%.2f": two decimals with the decimal comma, no thousands.
QString Fixed2(double value);

} // namespace SalesReportFormats
