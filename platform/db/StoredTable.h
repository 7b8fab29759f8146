#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column, index and table as read back from a database. Types are in the
// dialect's canonical spelling (SqlDialect::canonicalType), names as the database keeps them.
struct StoredColumn {
    QString name;
    QString type;
    bool autoIncrement = false;
    QString comment; // PostgreSQL: the field kind's name recorded at creation
};

struct StoredIndex {
    QString name;
    QStringList fields; // lower(x) of a case-insensitive PostgreSQL index reads as x
    bool unique = false;
    bool caseInsensitive = false;
};

struct StoredTable {
    QString name;
    QList<StoredColumn> columns;
    QStringList primaryKey;
    QList<StoredIndex> indexes; // without the primary key's own index

    const StoredColumn *column(const QString &name) const;
    const StoredIndex *index(const QString &name) const;
};
