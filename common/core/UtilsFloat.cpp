#include "UtilsFloat.h"

#include "UtilsNumber.h"

#include <cmath>

double RoundToPower(int digits, bool truncate, double value)
{
    const double unit = std::pow(10.0, digits);
    const double quotient = value / unit;
    // nearbyint follows the current rounding mode: to nearest, ties to even.
    return unit * (truncate ? std::trunc(quotient) : std::nearbyint(quotient));
}

double SnapToZero(double value)
{
    return ZeroIfTiny(value);
}

int MaxInteger(int a, int b)
{
    return a > b ? a : b;
}
