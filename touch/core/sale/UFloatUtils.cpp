#include "UFloatUtils.h"

#include "UtilsCurrency.h"

#include <cmath>

namespace UFloatUtils {

std::int32_t RoundHalfDown(double x)
{
    const double whole = std::trunc(x);
    if (x - whole == 0.5)
        return std::int32_t(whole);
    // Halves to the even neighbour, worked out here so that a rounding mode changed by
    // a driver cannot alter it.
    const double lower = std::floor(x);
    const double diff = x - lower;
    double r = lower;
    if (diff > 0.5)
        r = lower + 1;
    else if (diff == 0.5)
        r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return std::int32_t(r);
}

double RoundToPowerHalfDown(int power, bool truncate, double x)
{
    const double unit = std::pow(10.0, power);
    if (truncate)
        return unit * std::trunc(x / unit);
    return unit * RoundHalfDown(x / unit);
}

QString AmountText(bool inCents, double x)
{
    if (inCents)
        return QString::number(RoundHalfDown(x * 100));
    return UtilsCurrency::CurrencyToStr(x);
}

} // namespace UFloatUtils
