#pragma once

#include "SchemaBuilder.h"

class Database;

// Schema creation for a database opened through the database layer: the alias
// names the catalogue's tables, the driver and (PostgreSQL) the schema come
// from the open connection. Idempotent, as SchemaBuilder.

// The catalogue tables of the database's own alias. Throws std::runtime_error.
QList<SchemaChange> createSchema(Database &db);
// The catalogue tables of another alias in this database (the station's
// temporary database holds the CUVOTEMPEURO tables under its own name).
QList<SchemaChange> createSchema(Database &db, const QString &alias);

// Opens the station's temporary database NAME in the session's private
// directory and gives it the CUVOTEMPEURO work tables. Throws.
void openTempDatabase(Database &db, const QString &name = QString::fromLatin1(Alias::Temp));
