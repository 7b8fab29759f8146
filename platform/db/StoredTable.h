#pragma once

#include "FieldKind.h"

#include <QList>
#include <QString>
#include <QStringList>

// A column, index and table as read back from a database by SqlDialect::readStructure,
// the one reader of a stored table's structure. Types are in the dialect's canonical
// spelling (SqlDialect::canonicalType), names as the database keeps them.
struct StoredColumn {
    QString name;
    QString type;
    QString declaredType; // as the engine gives it (SQLite's declared type, format_type)
    FieldKind kind = FieldKind::Alpha; // the original's field kind
    int size = 0; // Alpha: the size in characters
    bool autoIncrement = false;
    bool notNull = false;
    // The default as the engine keeps it; empty when none (an auto-increment column
    // numbers the row when it is posted: no default).
    QString defaultExpr;
    QString comment; // PostgreSQL: the field kind's name recorded at creation
};

struct StoredIndex {
    QString name;
    // lower(x) of a case-insensitive PostgreSQL index reads as x; any other expression
    // as the engine writes it ("<espressione>" on SQLite).
    QStringList fields;
    bool unique = false;
    bool caseInsensitive = false;
    bool primary = false; // the primary key's own index
    bool descending = false; // a field in descending order
    bool expression = false; // a field is an expression
};

struct StoredTable {
    QString name;
    QList<StoredColumn> columns;
    QStringList primaryKey;
    // storedTable(): without the primary key's own index; readStructure(): every index.
    QList<StoredIndex> indexes;

    const StoredColumn *column(const QString &name) const;
    const StoredIndex *index(const QString &name) const;
};
