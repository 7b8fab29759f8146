#include "RowWrite.h"

#include "Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace RowWrite {

void insertRow(Database &db, const QString &table, const QVariantMap &values)
{
    QStringList params;
    for (const QString &k : values.keys())
        params << QLatin1Char(':') + k;
    db.execCached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, values.keys().join(QStringLiteral(", ")),
                          params.join(QStringLiteral(", "))),
        values);
}

bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key)
{
    QStringList set;
    QStringList where;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        set << it.key() + QStringLiteral(" = :V_") + it.key();
        params.insert(QStringLiteral("V_") + it.key(), it.value());
    }
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        where << it.key() + QStringLiteral(" = :K_") + it.key();
        params.insert(QStringLiteral("K_") + it.key(), it.value());
    }
    Database::Statement q = db.execCached(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table, set.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
        params);
    return q->numRowsAffected() > 0;
}

} // namespace RowWrite
