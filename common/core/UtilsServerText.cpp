/*
 * Picks whole numbers and delimited stretches out of text, reporting failure through return
 * values. Both number readers share digitsValue, whose -1 on overflow each maps to its own failure
 * value; ExtractBetween builds on the 1-based NextSeparator.
 */
#include "UtilsServerText.h"

#include "UtilsStr.h"

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whole number of a run of digits; -1 when it does not fit an int.
int digitsValue(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

int DigitsToInt(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && !isDigit(text.at(first)))
        ++first;
    while (last >= first && !isDigit(text.at(last)))
        --last;
    // The indexes cross when the text is empty or has no digit.
    if (first > last)
        return -1;
    const QString rest = text.mid(first, last - first + 1);
    for (const QChar c : rest) {
        if (!isDigit(c))
            return -1;
    }
    return digitsValue(rest);
}

int LeadingDigitsToInt(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && isDigit(text.at(n)))
        ++n;
    if (n == 0)
        return 0;
    const int value = digitsValue(text.left(n));
    // A run too long for an int, such as "99999999999", gives 0 here but -1 from DigitsToInt.
    return value < 0 ? 0 : value;
}

QString ExtractBetween(QString &text, int &pos, QChar open, QChar close, bool remove)
{
    pos = 0;
    const int openAt = NextSeparator(text, open, 1);
    if (openAt > text.size())
        return {};
    const int closeAt = NextSeparator(text, close, openAt + 1);
    if (closeAt > text.size())
        return {};
    pos = openAt;
    // The 1-based openAt is also the 0-based index just after the delimiter. For "a(bc)d", openAt
    // 2 and closeAt 5 give mid(2, 2) = "bc", and remove(1, 4) leaves "ad".
    const QString result = text.mid(openAt, closeAt - openAt - 1);
    if (remove)
        text.remove(openAt - 1, closeAt - openAt + 1);
    return result;
}
