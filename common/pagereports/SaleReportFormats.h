#pragma once

#include <QString>

// Numbers as the receipt and invoice reports print them, in the program's locale.
namespace SaleReportFormats {

// Two decimals with thousands separators ("1.234,50"), rounded half away from zero.
QString Amount(double value);
// As few decimals as the value needs ("3", "0,5").
QString Quantity(double value);
// At most two decimals, none when not needed ("10", "5,5").
QString Rate(double value);
// The date as "dd/mm/yyyy"; empty for a missing date.
QString Date(const QVariant &value);

} // namespace SaleReportFormats
