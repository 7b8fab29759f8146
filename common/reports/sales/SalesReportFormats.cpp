/*
 * Formats numbers straight from the double, leaving the rounding to Qt. BlankZero looks at
 * finished text, so it is applied after Integer or Money.
 */
#include "SalesReportFormats.h"

#include <QLocale>

namespace {
const QLocale &italian()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}
} // namespace

namespace SalesReportFormats {

QString Integer(double value)
{
    return italian().toString(value, 'f', 0);
}

QString Money(double value)
{
    return italian().toString(value, 'f', 2);
}

QString UpToTwo(double value)
{
    QString text = italian().toString(value, 'f', 2);
    // The comma ends the loop, so only decimals are trimmed: "10,00" becomes "10," and then "10".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString BlankZero(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("0,00") ? QString() : text;
}

QString DateTime(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString Date(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Fixed2(double value)
{
    // QString::number ignores the locale and does not group, so the only point is the decimal one:
    // 1234.5 gives "1234,50".
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace SalesReportFormats
