/*
 * Turns field values into Italian display text. The amount formats test for zero before rounding,
 * so 0.001 is shown as "€ 0,00" while an exact zero is empty.
 */
#include "ArticleFormats.h"

#include <QLocale>
#include <cmath>

namespace {
const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

bool isZero(const QVariant &value)
{
    return value.isNull() || !value.isValid() || value.toDouble() == 0;
}
} // namespace

namespace ArticleFormats {

QString Euro(const QVariant &value)
{
    if (isZero(value))
        return {};
    // 12345.5 gives "€ 12.345,50".
    return QString::fromUtf8("€ ") + italian().toString(value.toDouble(), 'f', 2);
}

QString TwoDecimals(const QVariant &value)
{
    if (isZero(value))
        return {};
    return italian().toString(value.toDouble(), 'f', 2);
}

QString Whole(const QVariant &value)
{
    if (isZero(value))
        return {};
    // Halves go away from zero: 2.5 gives "3".
    return italian().toString(std::round(value.toDouble()), 'f', 0);
}

QString Code(const QVariant &value)
{
    // No zero test here: a null code converts to 0 and shows "0".
    return italian().toString(value.toLongLong());
}

} // namespace ArticleFormats
