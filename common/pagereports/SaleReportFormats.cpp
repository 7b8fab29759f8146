/*
 * Turns amounts, quantities, rates and dates into report text, with numbers following the default
 * locale at the time of the call.
 */
#include "SaleReportFormats.h"

#include "UtilsCurrency.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

namespace SaleReportFormats {

QString Amount(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    const double rounded = double(UtilsCurrency::RoundTwoDecimals(value));
    // A value that rounds to zero prints without a sign.
    return locale.toString(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString Quantity(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits drop trailing zeros and hide binary noise: 0.1 + 0.2 gives 0.3,
    // not 0.30000000000000004.
    return locale.toString(value, 'g', 15);
}

QString Rate(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(UtilsCurrency::RoundTwoDecimals(value)), 'g', 15);
}

QString Date(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A date with a time is cut to its day, and anything that converts to no valid date ends as an
    // empty text.
    const QDate date
        = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace SaleReportFormats
