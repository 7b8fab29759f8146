#include "SaleRowSql.h"

#include "Database.h"
#include "RowWrite.h"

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
    Database::Statement q = db.execCached(sql, params);
    return q->next() ? q->value(0) : QVariant();
}

QVariantMap auditStamp()
{
    return {{QStringLiteral("UTENTE"), QString()},
        {QStringLiteral("DATAMODIFICA"), QDateTime::currentDateTime()},
        {QStringLiteral("STATORECORD"), QStringLiteral("M")}};
}

QVariantMap saleKey(int numero, int frazionamento)
{
    return {
        {QStringLiteral("PROGRESSIVO"), numero}, {QStringLiteral("FRAZIONAMENTO"), frazionamento}};
}

} // namespace SaleRowSql
