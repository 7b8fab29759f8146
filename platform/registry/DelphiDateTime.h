#pragma once

#include <QDateTime>

// The date-time as a number of days, as the original programs stored it: whole days
// since 30/12/1899 plus the fraction of the day, local time. 0 is "no date".
namespace DelphiDateTime {

// An invalid date-time gives 0.
double fromDateTime(const QDateTime &dateTime);
// Rounded to the millisecond; 0 and values that are not finite or out of range give
// an invalid QDateTime.
QDateTime toDateTime(double days);

} // namespace DelphiDateTime
