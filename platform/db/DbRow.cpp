/*
 * Reads the current row of a query by column name, converting each value to the type asked for.
 * Every getter goes through indexOf, which looks a name up once and remembers its position, so a
 * loop over many rows pays for the lookup on the first row.
 */
#include "DbRow.h"

#include "DbError.h"
#include "FieldKind.h"
#include "SqlDialect.h"

#include <QSqlRecord>

int DbRow::indexOf(const QString &column) const
{
    const auto found = m_index.constFind(column);
    if (found != m_index.constEnd())
        return *found;
    const int index = m_query->record().indexOf(column);
    if (index < 0)
        throw DbError(QStringLiteral("DbRow.value: la colonna %1 non è tra quelle lette (%2)")
                          .arg(column, m_query->lastQuery().left(200)));
    // The position holds for this statement's column list, hence one view per statement run. A
    // failed lookup is not stored and throws again next time.
    m_index.insert(column, index);
    return index;
}

QVariant DbRow::value(const QString &column) const
{
    return m_query->value(indexOf(column));
}

bool DbRow::isNull(const QString &column) const
{
    return m_query->isNull(indexOf(column));
}

QString DbRow::text(const QString &column) const
{
    return value(column).toString();
}

int DbRow::integer(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const int whole = v.toInt(&ok);
    // SQLite may hand back a whole number stored as 3.0 in a REAL column.
    return ok ? whole : qRound(v.toDouble());
}

qint64 DbRow::bigInteger(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

double DbRow::number(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate DbRow::date(const QString &column) const
{
    // The conversion is shared with Field, so a row and a dataset read the same stored date alike.
    return SqlDialect::fromDb(value(column), FieldKind::Date).toDate();
}

QTime DbRow::time(const QString &column) const
{
    return SqlDialect::fromDb(value(column), FieldKind::Time).toTime();
}

QDateTime DbRow::timestamp(const QString &column) const
{
    return SqlDialect::fromDb(value(column), FieldKind::Timestamp).toDateTime();
}

bool DbRow::logical(const QString &column) const
{
    return SqlDialect::fromDb(value(column), FieldKind::Logical).toBool();
}

QByteArray DbRow::bytes(const QString &column) const
{
    return value(column).toByteArray();
}
