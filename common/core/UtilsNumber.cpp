/*
 * Turns typed text into doubles in two ways. The filtering readers drop foreign characters, check
 * what is left with parsePlain and throw when it is no number, while StrToFloatDefault parses the
 * text as it stands and falls back to the caller's value.
 */
#include "UtilsNumber.h"

#include "LocaleSeparators.h"
#include "OperationError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace {
// Plain decimal text with the locale's separator: optional '-', digits, optional
// separator and digits; at least one digit.
bool parsePlain(const QString &text, double &value)
{
    // Read at each call, so the pattern and the replacement below use the same separator even if
    // the setting changes between calls.
    const QChar sep = LocaleSeparators::decimalSeparator();
    const QRegularExpression re(
        QStringLiteral("^-?(\\d+(%1\\d*)?|%1\\d+)$").arg(QRegularExpression::escape(QString(sep))));
    if (!re.match(text).hasMatch())
        return false;
    QString c = text;
    c.replace(sep, QLatin1Char('.'));
    bool ok = false;
    // The C locale expects '.', hence the swap above: with ',' as separator "12,5" becomes "12.5".
    value = QLocale::c().toDouble(c, &ok);
    return ok;
}

double filteredToFloat(const QString &s, bool keepMinus, const char *operation)
{
    const QChar sep = LocaleSeparators::decimalSeparator();
    QString rest;
    // Grouping marks vanish here: with ',' as separator "1.234,5" leaves "1234,5". A kept '-' is
    // accepted by parsePlain only in front, so "12-3" throws.
    for (const QChar c : s) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == sep
            || (keepMinus && c == QLatin1Char('-')))
            rest.append(c);
    }
    if (rest.isEmpty())
        return 0.0;
    double value = 0.0;
    if (!parsePlain(rest, value))
        throw OperationError(QStringLiteral("'%1' non è un valore numerico valido (UtilsNumber.%2)")
                                 .arg(rest, QLatin1String(operation)));
    return value;
}
} // namespace

double DigitsToFloat(const QString &s)
{
    return filteredToFloat(s, false, "DigitsToFloat");
}

double SignedDigitsToFloat(const QString &s)
{
    return filteredToFloat(s, true, "SignedDigitsToFloat");
}

double StrToFloatDefault(const QString &s, double def)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(s.trimmed(), &ok);
    // "nan" and "inf" can parse successfully, so the finite check sends them to def too.
    return ok && std::isfinite(value) ? value : def;
}

double ZeroIfTiny(double x)
{
    return (x >= -0.000001 && x <= 0.000001) ? 0.0 : x;
}

int MinInt(int a, int b)
{
    return a < b ? a : b;
}
