/*
 * Puts two field values of possibly different types into one order. compareValues settles nulls
 * first, then same-typed integers and text straight from the variants' storage, then mixed numbers
 * as doubles. Only after that does coerceLike read the second value as the type of the first, and
 * whatever still has no common type is compared as text. The functions keep no state between
 * calls.
 */
#include "ValueCompare.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {
// Bool counts as a number, so true and 1 compare as equal.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// -1, 0 or 1 as x is before, equal to or after y.
template<class T> int threeWay(const T &x, const T &y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

template<class T> int threeWayOf(const QVariant &a, const QVariant &b)
{
    // The cast is valid only when both variants hold exactly T; compareValues checks the type ids
    // first.
    return threeWay(*static_cast<const T *>(a.constData()), *static_cast<const T *>(b.constData()));
}

int compareText(const QString &a, const QString &b, bool caseInsensitive)
{
    return threeWay(
        QString::compare(a, b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive), 0);
}

QDate parseDate(const QString &s)
{
    // The first ten characters drop a time part: "2024-03-01 10:30" gives 1 March 2024. Text in
    // neither form gives an invalid date.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return d;
}
} // namespace

QVariant coerceLike(const QVariant &literal, const QVariant &sample)
{
    if (literal.isNull() || sample.isNull() || literal.typeId() == sample.typeId())
        return literal;
    const QString s = literal.toString();
    switch (sample.typeId()) {
    case QMetaType::QDate:
        return parseDate(s);
    case QMetaType::QDateTime: {
        QDateTime dt = QDateTime::fromString(
            QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
        // "01/03/2024" ends up here and becomes midnight of that day.
        if (!dt.isValid())
            dt = QDateTime(parseDate(s), QTime(0, 0));
        return dt;
    }
    case QMetaType::QTime:
        return QTime::fromString(s, Qt::ISODateWithMs);
    case QMetaType::Bool:
        return isNumber(literal)
            ? literal.toBool()
            : (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
                || s.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    default:
        if (isNumber(sample) && !isNumber(literal)) {
            bool ok = false;
            const double d = s.trimmed().toDouble(&ok);
            // Text that is no number stays text, so compareValues falls through to its text
            // comparison.
            return ok ? QVariant(d) : literal;
        }
        return literal;
    }
}

int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // The common cases of sorting and searching, without converting.
    const int at = a.typeId();
    if (at == b.typeId()) {
        switch (at) {
        case QMetaType::Int:
            return threeWayOf<int>(a, b);
        case QMetaType::LongLong:
            return threeWayOf<qlonglong>(a, b);
        case QMetaType::QString:
            return compareText(*static_cast<const QString *>(a.constData()),
                *static_cast<const QString *>(b.constData()), caseInsensitive);
        default:
            break;
        }
    }
    if (isNumber(a) && isNumber(b))
        return threeWay(a.toDouble(), b.toDouble());
    // Only b is converted, so the type of a decides how the pair is compared.
    const QVariant bb = coerceLike(b, a);
    if (a.typeId() == bb.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QDate:
            return threeWay(a.toDate(), bb.toDate());
        case QMetaType::QTime:
            return threeWay(a.toTime(), bb.toTime());
        case QMetaType::QDateTime:
            return threeWay(a.toDateTime(), bb.toDateTime());
        case QMetaType::QByteArray:
            return a.toByteArray().compare(bb.toByteArray());
        default:
            break;
        }
    }
    // With a = 10 and b = "9", b is now 9.0 and the result is 1; as text, "10" would come before
    // "9".
    if (isNumber(a) && isNumber(bb))
        return threeWay(a.toDouble(), bb.toDouble());
    return compareText(a.toString(), bb.toString(), caseInsensitive);
}
