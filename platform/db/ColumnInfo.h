#pragma once

#include "FieldKind.h"

#include <QString>
#include <QStringList>

// One column of a stored table: its name as the driver spells it, the
// original's field kind and, for Alpha, the size in characters.
struct ColumnInfo {
    QString name;
    FieldKind kind = FieldKind::Alpha;
    int size = 0;
};

// One index of a stored table.
struct IndexInfo {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
    // Text fields compared without regard to letter case (COLLATE NOCASE on SQLite,
    // lower(field) on PostgreSQL); set when creating an index.
    bool caseInsensitive = false;
};
