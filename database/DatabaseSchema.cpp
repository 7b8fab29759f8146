/*
 * Checks the state of an opened Database, then leaves the work on its tables to SchemaBuilder.
 */
#include "DatabaseSchema.h"

#include "Database.h"
#include "OperationError.h"

#include <stdexcept>

QList<SchemaChange> createSchema(Database &db)
{
    return createSchema(db, db.alias());
}

QList<SchemaChange> createSchema(Database &db, const QString &alias)
{
    if (!db.isOpen())
        throw OperationError(
            QStringLiteral("DatabaseSchema.createSchema (%1): database non aperto").arg(alias));
    // DDL runs in its own transaction, which cannot nest in one already open.
    if (db.inAnyTransaction())
        throw OperationError(
            QStringLiteral("DatabaseSchema.createSchema (%1): transazione in corso").arg(alias));
    return SchemaBuilder(db).createSchema(alias);
}

void openTempDatabase(Database &db, const QString &name)
{
    // The database must be open before createSchema accepts it. The alias is passed separately
    // because the database's name may differ from it.
    db.openPrivate(name);
    createSchema(db, QString::fromLatin1(Alias::Temp));
}
