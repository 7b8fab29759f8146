#pragma once

#include "AliasParams.h"
#include "ColumnInfo.h"
#include "StoredTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class QSqlDatabase;

// Every difference between SQLite and PostgreSQL lives here: the local SQL of
// the original engine translated for each driver, values to and from each
// driver's storage, the column types of each field kind and the DDL of tables,
// columns and indexes.
namespace SqlDialect {

// Gives the schema-qualified name of TABLE in ALIAS ("alias.table"); used for
// names written ":ALIAS:TABLE".
using AliasQualifier = std::function<QString(const QString &alias, const QString &table)>;

// Translates the original engine's SQL for the driver:
//  - "NAME" and "NAME.DB" quoted table names become plain names (names match
//    without regard to case on both drivers);
//  - ":ALIAS:TABLE" (quoted or not) becomes qualifier(ALIAS, TABLE);
//  - on SQLite, EXTRACT(DAY|MONTH|YEAR|HOUR|MINUTE|SECOND FROM x) becomes strftime.
// Text in single quotes is never touched. :NAME parameters are left in place.
QString translate(const QString &sql, DriverKind driver, const AliasQualifier &qualifier = {});

// Replaces every :NAME parameter (outside quotes; names without regard to case)
// by a positional "?" and appends its value to *values. Throws DbError naming
// a parameter that has no value.
QString bindParameters(const QString &sql, const QVariantMap &params, QVariantList *values);
// The :NAME parameters of a statement, upper case, in order of first use.
QStringList parameterNames(const QString &sql);

// A value as the driver stores it: on SQLite dates, times and timestamps are
// ISO-8601 text (yyyy-MM-dd, HH:mm:ss.zzz, yyyy-MM-ddTHH:mm:ss.zzz) and
// booleans 0/1; PostgreSQL takes native values.
QVariant toDb(const QVariant &value, DriverKind driver);
// A stored value in the dataset's form for a field kind: QString, double, int,
// QDate, QTime, QDateTime, bool, QByteArray; null stays null.
QVariant fromDb(const QVariant &value, FieldKind kind);
// A value converted to a field kind (used by field setters); an empty or
// unconvertible text gives null.
QVariant convert(const QVariant &value, FieldKind kind, int size);

// DDL column type of a field kind, and the reverse from a declared type.
QString columnType(DriverKind driver, FieldKind kind, int size);
// SQLite: the declared type; PostgreSQL: data_type, with the column comment
// (where schema creation records the original kind) taking precedence.
FieldKind kindFromDeclared(
    DriverKind driver, const QString &declared, int *size, const QString &comment = {});

// DDL. Names are written unquoted (PostgreSQL folds them to lower case) except the
// reserved words of either engine, quoted, so that every layer can write them unquoted
// too. SCHEMA, when given, qualifies the table (PostgreSQL); empty, the connection's own
// (search_path) or SQLite's. Table and column names must be plain identifiers.
QString identifier(DriverKind driver, const QString &name);
QString qualifiedTable(DriverKind driver, const QString &table, const QString &schema = {});
// CREATE SCHEMA on PostgreSQL; nothing on SQLite or without a schema.
QStringList createSchemaStatements(DriverKind driver, const QString &schema);
// CREATE TABLE (and, on PostgreSQL, the kind comments) for a table. A sole auto-increment
// key is the engine's own counter (SQLite's row id, never reused; PostgreSQL's identity).
QStringList createTableStatements(DriverKind driver, const QString &table,
    const QList<ColumnInfo> &columns, const QStringList &primaryKey, const QString &schema = {});
// ALTER TABLE ADD COLUMN (a plain column: a column added later never joins the key).
QStringList addColumnStatements(
    DriverKind driver, const QString &table, const ColumnInfo &column, const QString &schema = {});
// The stored name of an index of TABLE: index names share one namespace per database
// (SQLite) or schema (PostgreSQL, lower case, at most 63 characters).
QString indexName(DriverKind driver, const QString &table, const QString &name);
// CREATE INDEX named index.name as given; a case-insensitive index compares its text
// columns (Alpha, Memo of COLUMNS) without regard to case.
QString createIndexStatement(DriverKind driver, const QString &table, const IndexInfo &index,
    const QList<ColumnInfo> &columns, const QString &schema = {});
QString createIndexStatement(const QString &table, const IndexInfo &index);

// Reading back from a bare connection (the schema tools). The canonical spelling of
// a field kind's column type: VARCHAR(n), TEXT, DOUBLE, MONEY DOUBLE (SQLite),
// SMALLINT, INTEGER, DATE, TIME, TIMESTAMP, BOOLEAN, BLOB, as storedTable() reads
// types back (Money and Logical told apart on SQLite by the declared type; on
// PostgreSQL a column comment names the kind).
QString canonicalType(DriverKind driver, FieldKind kind, int size);
// The tables of SCHEMA (PostgreSQL; "public" when empty) or of the SQLite file.
QStringList storedTables(const QSqlDatabase &db, DriverKind driver, const QString &schema);
// One table's columns, primary key and indexes (without the key's own index); nullopt when there is
// no such table (names matched without regard to case). Throws DbError.
std::optional<StoredTable> storedTable(
    const QSqlDatabase &db, DriverKind driver, const QString &schema, const QString &table);
// How much of a table's structure to read:
//   Kinds  the columns with their kinds and the key; on PostgreSQL the indexes too, but
//          for their expressions (writing one out waits while another program holds the
//          table exclusively); on SQLite no index (each costs a statement)
//   Full   everything, expressions, descending fields and defaults among it
enum class StructureDetail { Kinds, Full };
// The one reader of stored tables' structure: columns (with their field kind), primary
// key and every index, the key's own among them. TABLE is a stored name; empty: every
// table and view of the schema (PostgreSQL; "public" when SCHEMA is empty) or of the
// SQLite file. PostgreSQL reads all of them in two queries, SQLite one table at a time.
// Throws DbError.
QList<StoredTable> readStructure(const QSqlDatabase &db, DriverKind driver, const QString &schema,
    const QString &table = {}, StructureDetail detail = StructureDetail::Full);

// A plain SQL identifier: a letter or "_", then letters, digits, "_".
bool isIdentifier(const QString &name);

// Index just past a quoted run of SQL text starting at `from` (the opening quote, ' or "),
// a doubled quote inside it taken as one; the text's length when it is not closed.
qsizetype skipQuoted(const QString &s, qsizetype from);

// SQL for the seconds from the timestamp expression `earlier` to `later` (a number,
// null when either is null), for sums and averages of durations in a query.
QString secondsBetween(const QString &later, const QString &earlier, DriverKind driver);

} // namespace SqlDialect
