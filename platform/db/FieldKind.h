#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The field kinds of the original tables. Datasets report them and schema
// creation maps them to each driver's column types.
enum class FieldKind {
    Alpha, // text of a given size
    Number, // floating point
    Money, // floating point amount
    Short, // 16-bit integer
    Long, // 32-bit integer
    AutoInc, // auto-increment 32-bit integer
    Date,
    Time,
    Timestamp,
    Logical,
    Memo,
    Blob,
};

// "Alpha", "Number", ... as the table browser shows them.
QString fieldKindName(FieldKind kind);
// The reverse of fieldKindName (any letter case); false when unknown.
bool fieldKindFromName(const QString &name, FieldKind *kind);

// A date, time or timestamp value as every text of a field shows it (dd/MM/yyyy,
// HH:mm:ss, both); no text for the other kinds, which each caller writes its own way.
std::optional<QString> fieldCalendarText(const QVariant &value, FieldKind kind);
