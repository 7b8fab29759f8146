#pragma once

#include "FieldKind.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace quorlo {

// One field of a stored table as the structure tab shows it: the catalogue's
// original kind and size, whether a value is required, and the text the field
// has in a new record (the column's default; empty and null when none).
struct StructureField {
    int number = 0; // 1-based position
    QString name;
    FieldKind kind = FieldKind::Alpha;
    int size = 0;
    bool required = false;
    bool isNull = true; // no default
    QString defaultText;

    int typeCode() const;
    int dataSize() const;
};

// One index; the primary index has no name.
struct StructureIndex {
    QString name;
    QStringList fields;
    int options = 0; // OpzioneIndice bits

    QString fieldsText() const { return fields.join(QLatin1Char(';')); }
    // "<indice primario>" for the unnamed primary index.
    QString displayName() const;
};

// The structure of one table. The primary index (the key) comes first.
struct TableStructure {
    QString table; // stored spelling
    QList<StructureField> fields;
    QList<StructureIndex> indexes;
    // The index the table is ordered by: empty is the primary index.
    QString currentIndex;

    // nullptr when there is no such field (names without regard to case).
    const StructureField *field(const QString &name) const;
    const StructureIndex *index(const QString &name) const;
    // The field belongs to the current index.
    bool isIndexField(const QString &name) const;
};

// Reads a table's structure from the engine's catalogue. Throws DbError
// (a missing table, an engine failure).
TableStructure readTableStructure(
    Database &db, const QString &table, const QString &currentIndex = {});

// A value as a field shows it: dates dd/MM/yyyy, the decimal comma, True/False.
QString fieldValueText(const QVariant &value, FieldKind kind);

} // namespace quorlo
