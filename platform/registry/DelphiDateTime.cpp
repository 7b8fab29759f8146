/*
 * Converts between QDateTime and a day count in local time, with 0 for no date in both directions.
 */
#include "DelphiDateTime.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
} // namespace

namespace DelphiDateTime {

double fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const QDateTime local = dateTime.toLocalTime();
    // 29/12/1899 06:00 is day -1 with fraction 0.25 and gives -1.25.
    const qint64 days = kEpoch.daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / double(kMsPerDay);
    // Before the epoch the whole part counts backwards but the fraction still forwards.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime toDateTime(double days)
{
    if (!std::isfinite(days) || days == 0.0 || std::fabs(days) > 3.0e6)
        return {};
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {
        // Rounding can fill a whole day, which QTime cannot hold: 1.9999999999 becomes day 2 at
        // midnight, 01/01/1900.
        ms -= kMsPerDay;
        whole += days >= 0 ? 1 : -1;
    }
    const QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace DelphiDateTime
