#pragma once

#include <QString>

// Numbers typed by users, read with the locale's decimal separator
// (LocaleSeparators::decimalSeparator(), read at each call).

// Keeps only the digits and the decimal separator and converts the rest; an empty
// rest gives 0. Throws std::runtime_error when the rest is not a number ("1,2,3").
double DigitsToFloat(const QString &s);
// The same, keeping '-' too ("-12,5" gives -12.5).
double SignedDigitsToFloat(const QString &s);

// The value of s, or def when s is not a valid number (the empty text included).
double StrToFloatDefault(const QString &s, double def);

// 0 when -0.000001 <= x <= 0.000001, else x.
double ZeroIfTiny(double x);

int MinInt(int a, int b);
