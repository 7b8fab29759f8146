#include "UtilsCurrency.h"

#include "OperationError.h"

#include <QLocale>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace UtilsCurrency {

namespace {

std::atomic<RoundModeWarning *> g_warning {nullptr};

// Keeps the first `keep` digits of `digits`, rounding half away from zero on the digit
// that follows (the magnitude rounds up when it is 5 or more). Returns true when the
// carry ran out of the first digit, i.e. a '1' was put in front.
bool roundDigitsAt(std::string &digits, std::size_t keep)
{
    if (keep >= digits.size())
        return false;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The exact decimal expansion of |value| as digits, with the position of the decimal point.
// A 64-bit mantissa with binary exponent e has at most 64 - e fractional binary digits, each
// of which needs one decimal digit, so printing that many decimals leaves nothing to round
// and the current rounding mode plays no part.
void exactDigits(long double magnitude, std::string &digits, std::size_t &point)
{
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int decimals = std::max(0, 64 - exponent);
    const int size = std::snprintf(nullptr, 0, "%.*Lf", decimals, magnitude);
    digits.clear();
    point = 0;
    if (size <= 0) // cannot happen for a finite value; reads as zero
        return;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*Lf", decimals, magnitude);
    for (int i = 0; i < size; ++i) {
        const char c = buffer[static_cast<std::size_t>(i)];
        if (c == '.')
            point = digits.size();
        else
            digits.push_back(c);
    }
    if (decimals == 0)
        point = digits.size();
}

} // namespace

QString roundModeErrorMessage()
{
    return QStringLiteral("Il tipo di arrotondamento del sistema non è rmNearest.\n"
                          "Errore in UtilsCurrency.CheckRoundMode.\n"
                          "Contattare l'assistenza tecnica.");
}

void setRoundModeWarning(RoundModeWarning *warning)
{
    g_warning.store(warning);
}

RoundModeWarning *roundModeWarning()
{
    return g_warning.load();
}

void initUtilsCurrency(RoundModeWarning *warning)
{
    setRoundModeWarning(warning);
    CheckRoundMode();
}

void CheckRoundMode()
{
    if (RoundModeSelfTest())
        return;
    if (RoundModeWarning *warning = g_warning.load())
        warning->showRoundModeError(roundModeErrorMessage());
    else
        qCritical().noquote() << roundModeErrorMessage();
}

bool RoundModeSelfTest()
{
    // Read through volatile so that the compiler cannot work the checks out at build time,
    // in its own rounding mode: they must run on the processor as it is set now.
    static const volatile long double values[6] = {0.005L, 1.005L, 2.005L, 3.005L, 4.005L, 5.005L};
    static const long double expected[6] = {0.01L, 1.01L, 2.01L, 3.01L, 4.01L, 5.01L};

    for (int sign = 1; sign >= -1; sign -= 2) {
        for (int i = 0; i < 6; ++i) {
            const long double v = sign * values[i];
            if (!SameCurrency(RoundTwoDecimals(v), sign * expected[i]))
                return false;
        }
    }
    const QString separator = QLocale().decimalPoint();
    for (int sign = 1; sign >= -1; sign -= 2) {
        for (int i = 0; i < 6; ++i) {
            const long double v = sign * values[i];
            const QString text = (sign < 0 ? QStringLiteral("-") : QString()) + QString::number(i)
                + separator + QStringLiteral("01");
            if (FormatTwoDecimals(v) != text)
                return false;
        }
    }
    return true;
}

QString FormatTwoDecimals(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    std::string digits;
    std::size_t point = 0;
    exactDigits(std::fabs(value), digits, point);

    // First to 18 significant digits, then to two decimals, both half away from zero.
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && roundDigitsAt(digits, first + 18))
        ++point;
    if (digits.size() < point + 3)
        digits.append(point + 3 - digits.size(), '0');
    if (roundDigitsAt(digits, point + 2))
        ++point;

    std::string whole = digits.substr(0, point);
    const std::size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? std::string("0") : whole.substr(lead);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    QString text;
    if (value < 0 && !zero)
        text += QLatin1Char('-');
    text += QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    text += QLocale().decimalPoint();
    text += QString::fromLatin1(digits.data() + point, 2);
    return text;
}

QString CurrencyToStr(long double value)
{
    CheckRoundMode();
    return FormatTwoDecimals(value);
}

int Pow10Int(int n)
{
    if (n < 0 || n > 9)
        throwFailure(QStringLiteral("UtilsCurrency"), QStringLiteral("Pow10Int"),
            QStringLiteral("esponente %1 fuori dall'intervallo 0..9").arg(n));
    int result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

bool IsZeroCurrency(long double value)
{
    return value >= -CurrencyTolerance && value <= CurrencyTolerance;
}

long double RoundToDecimals(int n, long double value)
{
    const long double p = Pow10Int(n);
    const long double h = value >= 0 ? 0.5L : -0.5L;
    // Truncating in long double instead of through a 64-bit integer gives the same result
    // wherever the integer holds it; beyond that the product is already whole.
    const long double t = std::trunc(value * p + h);
    const long double r = t / p;
    return IsZeroCurrency(r) ? 0.0L : r;
}

long double RoundTwoDecimals(long double value)
{
    return RoundToDecimals(2, value);
}

long double RoundCurrency(long double value)
{
    CheckRoundMode();
    return RoundTwoDecimals(value);
}

bool SameFloatValue(long double a, long double b, long double epsilon)
{
    if (epsilon == 0)
        epsilon = MaxFloat(MinFloat(std::fabs(a), std::fabs(b)) * FloatResolution, FloatResolution);
    if (a > b)
        return a - b <= epsilon;
    return b - a <= epsilon;
}

int CompareFloatValue(long double a, long double b, long double epsilon)
{
    if (SameFloatValue(a, b, epsilon))
        return 0;
    return a < b ? -1 : 1;
}

int CompareCurrency(long double a, long double b)
{
    return CompareFloatValue(a, b, CurrencyTolerance);
}

bool SameCurrency(long double a, long double b)
{
    return CompareCurrency(a, b) == 0;
}

long double MinFloat(long double a, long double b)
{
    return a < b ? a : b;
}

long double MaxFloat(long double a, long double b)
{
    return a > b ? a : b;
}

} // namespace UtilsCurrency
