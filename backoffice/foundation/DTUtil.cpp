#include "DTUtil.h"

namespace {
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}
} // namespace

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s.at(n - 1)))
        --n;
    return s.left(n);
}
