#pragma once

#include <QString>

// Rounding of amounts to cents, two-decimal amount text and amount comparison, shared by
// every sale program. All arithmetic is done in 80-bit extended precision (long double
// on x86-64 Linux), the precision the rounding rules were tuned for: 1.005 rounds to
// 1.01 there, but to 1.00 in 64-bit doubles.
//
// Code loaded by a program (printer or fiscal drivers) can change the processor's
// rounding mode under it, so RoundCurrency and CurrencyToStr first run a fixed
// self-test and warn the operator, through RoundModeWarning, while it fails. The warning
// never stops the operation.
namespace UtilsCurrency {

// Two amounts closer than this are equal; an amount within it of zero is zero.
inline constexpr long double CurrencyTolerance = 1e-8L;
// Relative resolution of SameFloatValue when no tolerance is given.
inline constexpr long double FloatResolution = 1e-16L;

// Where the rounding-mode warning goes: programs wire RoundModeErrorDialog
// (common/widgets), tests a recorder.
class RoundModeWarning {
public:
    virtual ~RoundModeWarning() = default;
    virtual void showRoundModeError(const QString &message) = 0;
};

// The three lines shown when the self-test fails.
QString roundModeErrorMessage();

// Sets where the warning goes (not owned; nullptr: written to the error log only).
void setRoundModeWarning(RoundModeWarning *warning);
RoundModeWarning *roundModeWarning();

// Start-up of the unit: wires the warning and runs CheckRoundMode once. Programs call it
// after creating their QApplication.
void initUtilsCurrency(RoundModeWarning *warning);

// Runs RoundModeSelfTest; when it fails, shows the error and goes on.
void CheckRoundMode();
// The 24 fixed checks of two-decimal rounding and formatting; stops at the first failure.
bool RoundModeSelfTest();

// Fixed notation, two decimals, the locale's decimal separator (QLocale()), no thousands
// separator. Rounds half away from zero on the value's 18-significant-digit decimal
// form; a value that rounds to zero prints without a sign.
QString FormatTwoDecimals(long double value);
// CheckRoundMode, then FormatTwoDecimals.
QString CurrencyToStr(long double value);

// 10 to the power n, n in 0..9; throws OperationError outside that range.
int Pow10Int(int n);
// -CurrencyTolerance <= value <= CurrencyTolerance.
bool IsZeroCurrency(long double value);

// Rounds half away from zero to n decimals (n in 0..9); a result within the currency
// tolerance of zero is exactly 0 (never a negative zero).
long double RoundToDecimals(int n, long double value);
long double RoundTwoDecimals(long double value);
// CheckRoundMode, then RoundTwoDecimals.
long double RoundCurrency(long double value);

// True when A and B differ by at most epsilon. With epsilon 0 the tolerance is the
// smaller magnitude times FloatResolution, at least FloatResolution.
bool SameFloatValue(long double a, long double b, long double epsilon = 0);
// 0 when SameFloatValue holds, else -1 when a < b, else 1.
int CompareFloatValue(long double a, long double b, long double epsilon = 0);
// CompareFloatValue with the currency tolerance.
int CompareCurrency(long double a, long double b);
bool SameCurrency(long double a, long double b);

// The smaller (larger) of the two; on a tie b.
long double MinFloat(long double a, long double b);
long double MaxFloat(long double a, long double b);

} // namespace UtilsCurrency
