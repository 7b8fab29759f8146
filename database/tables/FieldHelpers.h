#pragma once

#include "Catalogue.h"

// Short constructors for the table definitions of database/tables/*.cpp, so that
// a table reads like its field list.
namespace CatalogueFields {

inline FieldDef field(const QString &name, FieldKind kind, int size = 0)
{
    FieldDef def;
    def.name = name;
    def.kind = kind;
    def.size = size;
    return def;
}

inline FieldDef alpha(const char *name, int size)
{
    return field(QString::fromLatin1(name), FieldKind::Alpha, size);
}
inline FieldDef number(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Number, 0);
}
inline FieldDef money(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Money, 0);
}
inline FieldDef shortInt(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Short, 0);
}
inline FieldDef longInt(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Long, 0);
}
inline FieldDef autoInc(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::AutoInc, 0);
}
inline FieldDef date(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Date, 0);
}
inline FieldDef timeOfDay(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Time, 0);
}
inline FieldDef timestamp(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Timestamp, 0);
}
inline FieldDef logical(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Logical, 0);
}
// Memo size: the characters the original showed or kept in the record (0: none stated).
inline FieldDef memo(const char *name, int size = 0)
{
    return field(QString::fromLatin1(name), FieldKind::Memo, size);
}
inline FieldDef blob(const char *name)
{
    return field(QString::fromLatin1(name), FieldKind::Blob, 0);
}
// "S"/"N" flags.
inline FieldDef flag(const char *name)
{
    return alpha(name, 1);
}

// The audit stamp written before every post of the tables that have it.
inline QList<FieldDef> auditStamp()
{
    return {alpha("UTENTE", 50), timestamp("DATAMODIFICA"), alpha("STATORECORD", 1)};
}

inline IndexDef indexOn(
    const char *name, const QStringList &fields, bool unique = false, bool caseInsensitive = false)
{
    return {QString::fromLatin1(name), fields, unique, caseInsensitive};
}

} // namespace CatalogueFields
