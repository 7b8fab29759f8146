/*
 * Builds INSERT and UPDATE statements from maps of column name to value, binding the values as
 * named parameters and running them through execCached. insertRows joins neighbouring rows into
 * multi-row statements and hands a lone row to insertRow. Table and column names go into the SQL
 * text as given.
 */
#include "RowWrite.h"

#include "Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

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

void insertRows(Database &db, const QString &table, const QList<QVariantMap> &rows)
{
    // Within the bound values an SQLite build takes at the least.
    constexpr qsizetype maxValues = 999;
    qsizetype first = 0;
    while (first < rows.size()) {
        const QStringList columns = rows.at(first).keys();
        // Ten columns give 99 rows a statement. The inner floor avoids dividing by zero for a row
        // without columns, the outer one still lets a very wide row through.
        const qsizetype perStatement
            = std::max<qsizetype>(1, maxValues / std::max<qsizetype>(1, columns.size()));
        qsizetype end = first + 1;
        // Only consecutive rows with the same columns share a statement, so rows are written in
        // the order given.
        while (end < rows.size() && end - first < perStatement && rows.at(end).keys() == columns)
            ++end;
        if (end - first == 1) {
            insertRow(db, table, rows.at(first));
            first = end;
            continue;
        }
        QStringList tuples;
        QVariantMap values;
        for (qsizetype r = first; r < end; ++r) {
            QStringList params;
            // Row numbers restart with each statement: NAME in its second row binds as :R1_NAME.
            // Batches of equal size and columns thus produce the same SQL text.
            const QString prefix = QStringLiteral("R%1_").arg(r - first);
            for (auto it = rows.at(r).cbegin(); it != rows.at(r).cend(); ++it) {
                params << QLatin1Char(':') + prefix + it.key();
                values.insert(prefix + it.key(), it.value());
            }
            tuples << QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        db.execCached(
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
            values);
        first = end;
    }
}

// Neither map may be empty, or the SET or WHERE clause has nothing in it. A null key value matches
// no row, since the test is a plain equals.
bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key)
{
    QStringList set;
    QStringList where;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The V_ and K_ prefixes keep the new value and the old key apart when a column is in both
        // maps, so a key column can itself be changed.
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
    // False means that no row had this key.
    return q->numRowsAffected() > 0;
}

} // namespace RowWrite
