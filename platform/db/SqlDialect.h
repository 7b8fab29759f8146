#pragma once

#include "AliasParams.h"
#include "ColumnInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// Every difference between SQLite and PostgreSQL lives here: the local SQL of
// the original engine translated for each driver, values to and from each
// driver's storage, and the column types of each field kind.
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

// CREATE TABLE (and, on PostgreSQL, the kind comments) for a table.
QStringList createTableStatements(DriverKind driver, const QString &table,
    const QList<ColumnInfo> &columns, const QStringList &primaryKey);
QString createIndexStatement(const QString &table, const IndexInfo &index);

// A plain SQL identifier: a letter or "_", then letters, digits, "_".
bool isIdentifier(const QString &name);

// SQL for the seconds from the timestamp expression `earlier` to `later` (a number,
// null when either is null), for sums and averages of durations in a query.
QString secondsBetween(const QString &later, const QString &earlier, DriverKind driver);

} // namespace SqlDialect
