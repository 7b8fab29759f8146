#pragma once

#include "Catalogue.h"
#include "SchemaDialect.h"

#include <QSqlDatabase>

class Database;

struct SchemaChange {
    enum Kind { CreatedSchema, CreatedTable, AddedColumn, CreatedIndex };
    Kind kind;
    QString table;
    QString item; // column or index; the schema's name for CreatedSchema
};

// Creates the tables of an alias from the catalogue, idempotently: missing
// tables are created, missing fields added (ALTER TABLE ADD COLUMN) and missing
// indexes built; rows already there stay. Everything runs in one transaction,
// so a failure leaves the database as it was.
class SchemaBuilder {
public:
    // A database opened through the database layer: its driver and schema, and its own
    // transaction (none may be open yet).
    explicit SchemaBuilder(Database &db);
    // A bare connection of the schema tool. schema: the PostgreSQL schema of the alias
    // (see postgresSchemaName); ignored on SQLite.
    SchemaBuilder(QSqlDatabase db, DriverKind driver, const QString &schema = QString());

    QList<SchemaChange> createSchema(
        const QString &alias, const Catalogue &catalogue = Catalogue::instance());
    QList<SchemaChange> createTables(const QList<const TableDef *> &tables);

    const SchemaDialect &dialect() const { return m_dialect; }

    // Where an alias lives: the SQLite file in the alias's PATH folder, and the
    // PostgreSQL schema of the venue's database.
    static QString sqliteFileName(const QString &pathFolder, const QString &alias);
    static QString postgresSchemaName(const QString &alias);

private:
    void exec(const QString &sql);
    QList<SchemaChange> buildTables(const QList<const TableDef *> &tables);

    Database *m_database = nullptr;
    QSqlDatabase m_db;
    SchemaDialect m_dialect;
};

// The alias's tables on an open connection; on PostgreSQL in the schema named after the alias.
QList<SchemaChange> createSchema(QSqlDatabase db, const QString &alias);
