#include "LocaleSeparators.h"

#include <QLocale>
#include <QString>

namespace {
// The first character of a format that is not a pattern letter, e.g. '/' of "dd/MM/yy".
QChar firstSeparator(const QString &format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}
} // namespace

namespace LocaleSeparators {

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar dateSeparator()
{
    return firstSeparator(QLocale().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar timeSeparator()
{
    return firstSeparator(QLocale().timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

} // namespace LocaleSeparators
