#pragma once

#include <QString>
#include <QVariantMap>

class Database;
class Dataset;

// The audit stamp of a record being written: UTENTE, DATAMODIFICA (now) and
// STATORECORD "M", each only when the table has the field; nothing outside
// the edit and insert states. Never fails.
namespace AuditStamp {

// The operator of a connection (Database::operatorName), empty without one; of a
// dataset, that of the table's or query's database.
QString operatorName(const Database *db);
QString operatorName(const Dataset &dataset);

// Stamped with the operator of the dataset's database.
void stamp(Dataset &dataset);
void stamp(Dataset &dataset, const QString &operatorName);

// The same stamp as the values of a row written with SQL (RowWrite): UTENTE,
// DATAMODIFICA (now) and STATORECORD "M".
QVariantMap values(const QString &operatorName);
// Adds the stamp of DB's operator to VALUES, each field only when TABLE of DB has it.
void addTo(QVariantMap &values, Database &db, const QString &table);

} // namespace AuditStamp
