#include "ValueCompare.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {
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

QDate parseDate(const QString &s)
{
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
        case QMetaType::Int: {
            const int x = *static_cast<const int *>(a.constData());
            const int y = *static_cast<const int *>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::LongLong: {
            const qlonglong x = *static_cast<const qlonglong *>(a.constData());
            const qlonglong y = *static_cast<const qlonglong *>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::QString: {
            const int c = QString::compare(*static_cast<const QString *>(a.constData()),
                *static_cast<const QString *>(b.constData()),
                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            break;
        }
    }
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QVariant bb = coerceLike(b, a);
    if (a.typeId() == bb.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QDate: {
            const QDate x = a.toDate(), y = bb.toDate();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::QTime: {
            const QTime x = a.toTime(), y = bb.toTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::QDateTime: {
            const QDateTime x = a.toDateTime(), y = bb.toDateTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case QMetaType::QByteArray:
            return a.toByteArray().compare(bb.toByteArray());
        default:
            break;
        }
    }
    if (isNumber(a) && isNumber(bb)) {
        const double x = a.toDouble();
        const double y = bb.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(
        a.toString(), bb.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
