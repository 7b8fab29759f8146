#include "UtilsStr.h"

int NextSeparator(const QString &s, QChar sep, int start)
{
    const qsizetype from = start < 1 ? 0 : start - 1;
    if (from >= s.size())
        return int(s.size()) + 1;
    const qsizetype at = s.indexOf(sep, from);
    return at < 0 ? int(s.size()) + 1 : int(at) + 1;
}

namespace {
// 1-based start of field n, or 0 when s has fewer than n separators.
int fieldStart(const QString &s, int n, QChar sep)
{
    int pos = 1;
    for (int i = 0; i < n; ++i) {
        const int next = NextSeparator(s, sep, pos);
        if (next > s.size())
            return 0;
        pos = next + 1;
    }
    return pos;
}
} // namespace

QString GetField(const QString &s, int n, QChar sep)
{
    if (n < 0)
        return {};
    const int start = fieldStart(s, n, sep);
    if (start == 0 || start > s.size())
        return {};
    const int end = NextSeparator(s, sep, start);
    return s.mid(start - 1, end - start);
}

QString SetField(const QString &s, const QString &value, int n, QChar sep)
{
    if (n < 0)
        return {};
    const QChar bar = QLatin1Char('|');
    QString result = s;
    const qsizetype have = result.count(sep);
    // Pad by the number missing (computed once) so a caller's other separator
    // cannot make the padding run forever.
    if (have < n)
        result.append(QString(n - have, bar));
    int start = fieldStart(result, n, sep);
    if (start == 0) // sep differs from '|': the padding added no separators
        start = int(result.size()) + 1;
    const int end = NextSeparator(result, sep, start);
    const qsizetype removeCount = qMin<qsizetype>(end, result.size()) - (start - 1);
    if (start <= result.size())
        result.remove(start - 1, removeCount);
    result.insert(start - 1, value + bar);
    return result;
}

QString SplitAtWidth(QString &s, QChar sep, int width)
{
    if (s.size() <= width) {
        const QString piece = s;
        s.clear();
        return piece;
    }
    // Last separator in positions 1 .. width - 1.
    const qsizetype cut = width >= 2 ? s.lastIndexOf(sep, width - 2) : -1;
    if (cut >= 0) {
        const QString piece = s.left(cut);
        s.remove(0, cut + 1);
        return piece;
    }
    // At least one character per piece, so that a caller's loop always ends.
    const qsizetype take = qMax(1, width - 1);
    const QString piece = s.left(take);
    s.remove(0, take);
    if (take == width - 1 && !s.isEmpty() && s.at(0) == sep)
        s.remove(0, 1);
    return piece;
}
