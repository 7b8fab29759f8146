#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// One-row INSERT and UPDATE from column/value maps. The table and column names must
// come from the caller's own fixed lists (never from outside input); every value is bound.
namespace RowWrite {

void insertRow(Database &db, const QString &table, const QVariantMap &values);
// The rows in order, in as few statements as the engines take: rows that follow one
// another with the same columns go in one INSERT of many rows (a round trip each on
// PostgreSQL instead of one a row).
void insertRows(Database &db, const QString &table, const QList<QVariantMap> &rows);
// UPDATE of the rows with the given key; false when no row has it.
bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key);

} // namespace RowWrite
