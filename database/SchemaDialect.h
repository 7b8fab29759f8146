#pragma once

#include "AliasParams.h"
#include "Catalogue.h"
#include "StoredTable.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The catalogue's tables in the terms of the database layer's dialect (SqlDialect,
// which writes every statement), and a table's structure read back from a bare
// connection for the schema tools.
class SchemaDialect {
public:
    // schema: the PostgreSQL schema holding the tables (empty on SQLite, or the default schema).
    explicit SchemaDialect(DriverKind driver, QString schema = QString());

    // The driver of an open connection (QSQLITE or QPSQL); throws for any other.
    static DriverKind driverOf(const QSqlDatabase &db);

    DriverKind driver() const { return m_driver; }
    QString schema() const { return m_schema; }

    QString identifier(const QString &name) const;
    QString tableName(const QString &table) const; // schema-qualified on PostgreSQL
    QString indexName(const TableDef &table, const IndexDef &index) const;

    // Canonical SQL type of a field: VARCHAR(n), TEXT, DOUBLE, MONEY DOUBLE (SQLite),
    // SMALLINT, INTEGER, DATE, TIME, TIMESTAMP, BOOLEAN, BLOB. The declared types let
    // the database layer tell the kind back from a stored table (Money and Logical
    // on SQLite; on PostgreSQL a column comment names the kind).
    QString columnType(const FieldDef &field) const;
    // True when the field becomes the engine's own auto-increment key.
    static bool isSoleAutoIncKey(const TableDef &table, const FieldDef &field);

    QStringList createSchemaStatements() const;
    QStringList createTable(const TableDef &table) const;
    QStringList addColumn(const TableDef &table, const FieldDef &field) const;
    QString createIndex(const TableDef &table, const IndexDef &index) const;

    // Reading back.
    QStringList tables(const QSqlDatabase &db) const;
    std::optional<StoredTable> describe(const QSqlDatabase &db, const QString &table) const;

private:
    QString sqlType(const FieldDef &field) const;

    DriverKind m_driver;
    QString m_schema;
};
