#pragma once

#include "UtilsFloat.h"

#include <QString>
#include <cstdint>

// Rounding helpers of the touch sale's documents and totals.
namespace UFloatUtils {

// Nearest integer; an exact positive half goes down (2.5 gives 2, 3.5 gives 3), any
// other half to the even neighbour (-2.5 gives -2, -3.5 gives -4).
std::int32_t RoundHalfDown(double x);
// x to a multiple of 10^power (power -2: hundredths): RoundHalfDown of x / unit times
// unit, or with truncate the integer part of x / unit times unit. Not the ties-to-even
// rounding of ::RoundToPower.
double RoundToPowerHalfDown(int power, bool truncate, double x);
// inCents: RoundHalfDown(x * 100) without decimals; otherwise the two-decimal amount
// text (CurrencyToStr, after the rounding-mode check).
QString AmountText(bool inCents, double x);
// 0 when -0.000001 <= x <= 0.000001, else x: the one of common/core.
using ::SnapToZero;

} // namespace UFloatUtils
