/*
 * Compares the catalogue's tables with those stored in the database and executes the DDL for what
 * is missing. createSchema picks an alias's tables, createTables puts one transaction around the
 * work, and buildTables does it and records the changes, with SchemaDialect supplying the SQL. The
 * constructor used decides whether the transaction goes through the database layer or straight to
 * the connection.
 */
#include "SchemaBuilder.h"

#include "Database.h"
#include "OperationError.h"
#include "Transaction.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

SchemaBuilder::SchemaBuilder(Database &db)
    : m_database(&db)
    , m_db(db.connection())
    , m_dialect(db.driver(), db.schema())
{
}

// m_database stays null here, which makes createTables drive the transaction on the connection
// itself.
SchemaBuilder::SchemaBuilder(QSqlDatabase db, DriverKind driver, const QString &schema)
    : m_db(db)
    , m_dialect(driver, schema)
{
}

QString SchemaBuilder::sqliteFileName(const QString &pathFolder, const QString &alias)
{
    return QDir(pathFolder).filePath(alias.toLower() + QStringLiteral(".db"));
}

QString SchemaBuilder::postgresSchemaName(const QString &alias)
{
    // PostgreSQL folds unquoted names to lower case, so CUVOTAPEURO lives in cuvotapeuro.
    return alias.toLower();
}

void SchemaBuilder::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw OperationError(
            QStringLiteral("SchemaBuilder.createSchema: %1 (%2)").arg(q.lastError().text(), sql));
}

QList<SchemaChange> SchemaBuilder::createSchema(const QString &alias, const Catalogue &catalogue)
{
    // An alias without tables gives an empty list; on PostgreSQL its schema may still be created.
    return createTables(catalogue.tablesOf(alias));
}

QList<SchemaChange> SchemaBuilder::createTables(const QList<const TableDef *> &tables)
{
    if (!m_db.isOpen())
        throw OperationError(QStringLiteral("SchemaBuilder.createSchema: database non aperto"));
    if (m_database) {
        Transaction tx(*m_database);
        const QList<SchemaChange> changes = buildTables(tables);
        tx.commit();
        // Done after the commit, because tables and columns known from before may have changed.
        m_database->invalidateSchemaCache();
        return changes;
    }
    if (!m_db.transaction())
        throw OperationError(
            QStringLiteral("SchemaBuilder.createSchema: %1").arg(m_db.lastError().text()));
    QList<SchemaChange> changes;
    try {
        changes = buildTables(tables);
    } catch (...) {
        m_db.rollback();
        throw;
    }
    if (!m_db.commit()) {
        // Read before the rollback, which may replace the last error.
        const QString error = m_db.lastError().text();
        m_db.rollback();
        throw OperationError(QStringLiteral("SchemaBuilder.createSchema: %1").arg(error));
    }
    return changes;
}

QList<SchemaChange> SchemaBuilder::buildTables(const QList<const TableDef *> &tables)
{
    QList<SchemaChange> changes;
    const bool pg = m_dialect.driver() == DriverKind::Postgres;
    // The schema must exist before tables can be created in it. Looking it up first keeps a run
    // that finds it from reporting a change.
    if (pg && !m_dialect.schema().isEmpty()) {
        QSqlQuery q(m_db);
        q.prepare(
            QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = :s"));
        q.bindValue(QStringLiteral(":s"), m_dialect.schema());
        if (!q.exec())
            throw OperationError(
                QStringLiteral("SchemaBuilder.createSchema: %1").arg(q.lastError().text()));
        if (!q.next()) {
            for (const QString &sql : m_dialect.createSchemaStatements())
                exec(sql);
            changes.append({SchemaChange::CreatedSchema, QString(), m_dialect.schema()});
        }
    }

    for (const TableDef *table : tables) {
        const std::optional<StoredTable> existing = m_dialect.describe(m_db, table->name);
        if (!existing) {
            for (const QString &sql : m_dialect.createTable(*table))
                exec(sql);
            changes.append({SchemaChange::CreatedTable, table->name, QString()});
            for (const IndexDef &index : table->indexes) {
                exec(m_dialect.createIndex(*table, index));
                changes.append({SchemaChange::CreatedIndex, table->name, index.name});
            }
            // A table just created already has all its fields and indexes, so there is nothing to
            // compare.
            continue;
        }
        for (const FieldDef &field : table->fields) {
            // Fields are matched by name alone: a stored column of another kind or size is left as
            // it is.
            if (!existing->column(field.name)) {
                for (const QString &sql : m_dialect.addColumn(*table, field))
                    exec(sql);
                changes.append({SchemaChange::AddedColumn, table->name, field.name});
            }
        }
        for (const IndexDef &index : table->indexes) {
            // The lookup uses the name the dialect gives the index in the database, while the
            // change reports the catalogue's name.
            if (!existing->index(m_dialect.indexName(*table, index))) {
                exec(m_dialect.createIndex(*table, index));
                changes.append({SchemaChange::CreatedIndex, table->name, index.name});
            }
        }
    }
    // Empty when nothing was missing, as on a second run over the same tables.
    return changes;
}

QList<SchemaChange> createSchema(QSqlDatabase db, const QString &alias)
{
    // The driver is read from the connection, so the caller needs to give just the alias.
    const DriverKind driver = SchemaDialect::driverOf(db);
    SchemaBuilder builder(db, driver,
        driver == DriverKind::Postgres ? SchemaBuilder::postgresSchemaName(alias) : QString());
    return builder.createSchema(alias);
}
