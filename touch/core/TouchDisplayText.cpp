/*
 * Free functions that turn amounts and typed text into strings of bounded length, and text back
 * into numbers. They share only the line width and the digit counter, and the amount format
 * follows the default QLocale.
 */
#include "TouchDisplayText.h"

#include "Utility.h"
#include "UtilsNumber.h"

#include <QLocale>

namespace {
constexpr int kDisplayWidth = 26;

int countDigits(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++n;
    return n;
}
} // namespace

QString CutToDisplayWidth(const QString &text)
{
    return text.left(kDisplayWidth);
}

QString KeepDigits(const QString &text)
{
    QString s = text;
    DigitsOnly(s);
    return s;
}

QString FormatImportoDisplay(bool conDecimali, double importo)
{
    const int limit = conDecimali ? 8 : 10;
    const int decimals = conDecimali ? 2 : 0;
    const QLocale locale;
    const QString text = locale.toString(importo, 'f', decimals);
    // Separators are left out of the count: 1234.5 with decimals has 6 digits and gets 2 blanks,
    // while -123456.78 counts as 9 and overflows.
    const int digits = countDigits(text) + (text.startsWith(locale.negativeSign()) ? 1 : 0);
    if (digits > limit) {
        // With decimals this gives six stars, the decimal point and two stars, so the digit places
        // still add up to limit.
        QString overflow(limit - decimals, QLatin1Char('*'));
        if (decimals > 0)
            overflow += locale.decimalPoint() + QString(decimals, QLatin1Char('*'));
        return overflow;
    }
    return QString(limit - digits, QLatin1Char(' ')) + text;
}

double StrToFloatDefaultCmd(const QString &text, double def)
{
    return StrToFloatDefault(text, def);
}
