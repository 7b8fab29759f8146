/*
 * Writes numbers and dates as text for print. Integer, Money and Fixed2 go through fixed, which
 * rounds before it formats. UpToTwo trims what Money returns and BlankZero compares finished text,
 * so both depend on the exact form of that text, decimal comma included.
 */
#include "SalesReportFormats.h"

#include "UtilsCurrency.h"

#include <QLocale>

namespace {

const QLocale &italian()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}

const QLocale &italianNoThousands()
{
    static const QLocale l = [] {
        QLocale locale(QLocale::Italian, QLocale::Italy);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return l;
}

// The value rounded to the decimals it is printed with; the fixed notation of the
// result then has nothing left to round.
QString fixed(const QLocale &locale, double value, int decimals)
{
    return locale.toString(double(UtilsCurrency::RoundToDecimals(decimals, value)), 'f', decimals);
}

} // namespace

namespace SalesReportFormats {

QString Integer(double value)
{
    return fixed(italian(), value, 0);
}

QString Money(double value)
{
    return fixed(italian(), value, 2);
}

QString UpToTwo(double value)
{
    // 10 gives "10,00", then "10," and "10". Money always writes two decimals, so the loop stops
    // at the comma at the latest and the zeros of the whole part stay.
    QString text = Money(value);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString Fixed2(double value)
{
    return fixed(italianNoThousands(), value, 2);
}

QString Quantity(double value)
{
    // Negative zero compares equal to 0, so the literal takes its place and no sign is printed.
    return italianNoThousands().toString(value == 0 ? 0.0 : value, 'g', 15);
}

QString BlankZero(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("0,00") ? QString() : text;
}

QString DateTime(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString Date(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDate date
        = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace SalesReportFormats
