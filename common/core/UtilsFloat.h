#pragma once

// Float helpers of the handheld server.

// Rounds value to a multiple of 10^digits (digits may be negative: -2 is hundredths),
// truncating toward zero when truncate is set, else to the nearest with ties to even.
double RoundToPower(int digits, bool truncate, double value);

// 0 when -0.000001 <= value <= 0.000001, else value.
double SnapToZero(double value);

int MaxInteger(int a, int b);
