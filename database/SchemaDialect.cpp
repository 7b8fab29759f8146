/*
 * Passes catalogue definitions on to SqlDialect, adding the driver and schema fixed at
 * construction and converting fields and indexes to the ColumnInfo and IndexInfo it takes.
 * Creation and reading back share the same driver and schema, so a table is looked for where it
 * would be created. The object holds no connection: the methods that read a database receive it
 * from the caller, who must pass one that matches the driver.
 */
#include "SchemaDialect.h"

#include "DbError.h"
#include "OperationError.h"
#include "SqlDialect.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// Field order is kept, and createTable() hands this list on as the table's columns.
QList<ColumnInfo> columnsOf(const TableDef &table)
{
    QList<ColumnInfo> out;
    for (const FieldDef &f : table.fields)
        out << ColumnInfo {f.name, f.kind, f.size};
    return out;
}

} // namespace

// The schema is lowered because PostgreSQL folds unquoted names to lower case: "Mensa" becomes
// "mensa". For SQLite a given schema is dropped, so the later calls can pass m_schema without
// testing the driver.
SchemaDialect::SchemaDialect(DriverKind driver, QString schema)
    : m_driver(driver)
    , m_schema(driver == DriverKind::Postgres ? schema.toLower() : QString())
{
}

DriverKind SchemaDialect::driverOf(const QSqlDatabase &db)
{
    const QString name = db.driverName();
    if (name == QLatin1String("QSQLITE"))
        return DriverKind::Sqlite;
    if (name == QLatin1String("QPSQL"))
        return DriverKind::Postgres;
    throw OperationError(
        QStringLiteral("SchemaDialect.driverOf: driver non gestito: %1").arg(name));
}

QString SchemaDialect::identifier(const QString &name) const
{
    return SqlDialect::identifier(m_driver, name);
}

QString SchemaDialect::tableName(const QString &table) const
{
    return SqlDialect::qualifiedTable(m_driver, table, m_schema);
}

// An unnamed index is named after its fields: A and B give IDX_A_B, which SqlDialect then adapts
// to the driver and table. createIndex() and SchemaChecker both take the name from here; a name
// built elsewhere could make an existing index look missing.
QString SchemaDialect::indexName(const TableDef &table, const IndexDef &index) const
{
    QString name = index.name;
    if (name.isEmpty())
        name = QStringLiteral("IDX_") + index.fields.join(QLatin1Char('_'));
    return SqlDialect::indexName(m_driver, table.name, name);
}

QString SchemaDialect::columnType(const FieldDef &field) const
{
    return SqlDialect::canonicalType(m_driver, field.kind, field.size);
}

QString SchemaDialect::sqlType(const FieldDef &field) const
{
    // One mapping from field kinds to column types for the whole program: the database layer's.
    return SqlDialect::columnType(m_driver, field.kind, field.size);
}

// An AutoInc field inside a key of two or more fields gives false, as does a table without a key;
// the size test also protects first() from an empty list.
bool SchemaDialect::isSoleAutoIncKey(const TableDef &table, const FieldDef &field)
{
    return field.kind == FieldKind::AutoInc && table.primaryKey.size() == 1
        && table.primaryKey.first().compare(field.name, Qt::CaseInsensitive) == 0;
}

QStringList SchemaDialect::createSchemaStatements() const
{
    return SqlDialect::createSchemaStatements(m_driver, m_schema);
}

QStringList SchemaDialect::createTable(const TableDef &table) const
{
    return SqlDialect::createTableStatements(
        m_driver, table.name, columnsOf(table), table.primaryKey, m_schema);
}

QStringList SchemaDialect::addColumn(const TableDef &table, const FieldDef &field) const
{
    return SqlDialect::addColumnStatements(
        m_driver, table.name, ColumnInfo {field.name, field.kind, field.size}, m_schema);
}

// The index carries only field names, so the table's columns go along to give their kinds.
QString SchemaDialect::createIndex(const TableDef &table, const IndexDef &index) const
{
    IndexInfo info;
    info.name = indexName(table, index);
    info.fields = index.fields;
    info.unique = index.unique;
    info.caseInsensitive = index.caseInsensitive;
    return SqlDialect::createIndexStatement(m_driver, table.name, info, columnsOf(table), m_schema);
}

QStringList SchemaDialect::tables(const QSqlDatabase &db) const
{
    return SqlDialect::storedTables(db, m_driver, m_schema);
}

std::optional<StoredTable> SchemaDialect::describe(
    const QSqlDatabase &db, const QString &table) const
{
    return SqlDialect::storedTable(db, m_driver, m_schema, table);
}
