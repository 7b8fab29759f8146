#include "DatabaseSchema.h"

#include "platform/db/Database.h"

#include <stdexcept>

QList<SchemaChange> createSchema(Database &db)
{
    return createSchema(db, db.alias());
}

QList<SchemaChange> createSchema(Database &db, const QString &alias)
{
    if (!db.isOpen())
        throw std::runtime_error(
            QStringLiteral("DatabaseSchema.createSchema (%1): database non aperto")
                .arg(alias)
                .toStdString());
    // DDL runs in its own transaction, which cannot nest in one already open.
    if (db.inAnyTransaction())
        throw std::runtime_error(
            QStringLiteral("DatabaseSchema.createSchema (%1): transazione in corso")
                .arg(alias)
                .toStdString());
    const SqlDriver driver
        = db.driver() == DriverKind::Postgres ? SqlDriver::PostgreSQL : SqlDriver::SQLite;
    SchemaBuilder builder(db.connection(), driver, db.schema());
    const QList<SchemaChange> changes = builder.createSchema(alias);
    db.invalidateSchemaCache();
    return changes;
}

void openTempDatabase(Database &db, const QString &name)
{
    db.openPrivate(name);
    createSchema(db, QString::fromLatin1(Alias::Temp));
}
