#pragma once

// Small helpers of the data modules that read single values with SQL; the
// statements stay prepared on the connection, as they run once per line.
#include "Database.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace SqlHelpers {

// The whole number of a column value; 0 for NULL.
inline int intero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// The whole number a text holds, spaces around it allowed; 0 when it holds none.
inline int interoTesto(const QString &testo)
{
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    return ok ? valore : 0;
}

// The first column of the first row; an invalid QVariant when there is none.
inline QVariant primo(Database &db, const QString &sql, const QVariantMap &params = {})
{
    Database::Statement q = db.execCached(sql, params);
    return q->next() ? q->value(0) : QVariant();
}

// The first column of every row, in order.
inline QVariantList colonna(Database &db, const QString &sql, const QVariantMap &params = {})
{
    QVariantList out;
    Database::Statement q = db.execCached(sql, params);
    while (q->next())
        out << q->value(0);
    return out;
}

// True when the query gives at least one row.
inline bool esiste(Database &db, const QString &sql, const QVariantMap &params = {})
{
    return db.execCached(sql, params)->next();
}

} // namespace SqlHelpers
