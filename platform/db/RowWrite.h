#pragma once

#include <QString>
#include <QVariantMap>

class Database;

// One-row INSERT and UPDATE from column/value maps. The table and column names must
// come from the caller's own fixed lists (never from outside input); every value is bound.
namespace RowWrite {

void insertRow(Database &db, const QString &table, const QVariantMap &values);
// UPDATE of the rows with the given key; false when no row has it.
bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key);

} // namespace RowWrite
