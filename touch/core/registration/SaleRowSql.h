#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;

// Row writes of the sale registration. Table and column names come from this folder's
// own fixed lists; every value is bound.
namespace SaleRowSql {

void insertRow(Database &db, const QString &table, const QVariantMap &values);
// False when no row has the key.
bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key);
// The first column of the first row; an invalid QVariant without a row.
QVariant scalar(Database &db, const QString &sql, const QVariantMap &params = {});
// UTENTE empty, DATAMODIFICA now, STATORECORD "M".
QVariantMap auditStamp();
// PROGRESSIVO and FRAZIONAMENTO of a sale.
QVariantMap saleKey(int numero, int frazionamento);
// Every row of the sale (FRAZIONAMENTO 0 to 99) of one of the sale tables.
void deleteSaleRows(Database &db, const QString &table, int numero);

} // namespace SaleRowSql
