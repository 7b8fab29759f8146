/*
 * Thin helpers that give the sale registration one place for its row writes, passing the work on
 * to the shared row, query and audit code.
 */
#include "SaleRowSql.h"

#include "AuditStamp.h"
#include "Database.h"
#include "RowWrite.h"
#include "SqlHelpers.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace SaleRowSql {

void insertRow(Database &db, const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(db, table, values);
}

bool updateRow(
    Database &db, const QString &table, const QVariantMap &values, const QVariantMap &key)
{
    return RowWrite::updateRow(db, table, values, key);
}

QVariant scalar(Database &db, const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(db, sql, params);
}

QVariantMap auditStamp()
{
    return AuditStamp::values(QString());
}

QVariantMap saleKey(int numero, int frazionamento)
{
    return {
        {QStringLiteral("PROGRESSIVO"), numero}, {QStringLiteral("FRAZIONAMENTO"), frazionamento}};
}

void deleteSaleRows(Database &db, const QString &table, int numero)
{
    // A table name cannot be a bound parameter, so it is put into the text while the sale number
    // is bound. BETWEEN includes both ends, so fractions 0 and 1 go together.
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P AND FRAZIONAMENTO BETWEEN 0 AND 99")
            .arg(table),
        {{QStringLiteral("P"), numero}});
}

} // namespace SaleRowSql
