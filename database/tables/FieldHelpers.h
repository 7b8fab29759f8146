#pragma once

#include "Catalogue.h"

// Short constructors for the table definitions of database/tables/*.cpp, so that
// a table reads like its field list.
namespace CatalogueFields {

inline FieldDef field(const QString &name, FieldKind kind, int size = 0)
{
    return FieldDef::of(name, kind, size);
}

inline FieldDef alpha(const char *name, int size)
{
    return field(QString::fromLatin1(name), FieldKind::Alpha, size);
}
// A field of a kind that takes no size.
template<FieldKind Kind> FieldDef sizeless(const char *name)
{
    return field(QString::fromLatin1(name), Kind, 0);
}
inline constexpr auto number = sizeless<FieldKind::Number>;
inline constexpr auto money = sizeless<FieldKind::Money>;
inline constexpr auto shortInt = sizeless<FieldKind::Short>;
inline constexpr auto longInt = sizeless<FieldKind::Long>;
inline constexpr auto autoInc = sizeless<FieldKind::AutoInc>;
inline constexpr auto date = sizeless<FieldKind::Date>;
inline constexpr auto timeOfDay = sizeless<FieldKind::Time>;
inline constexpr auto timestamp = sizeless<FieldKind::Timestamp>;
inline constexpr auto logical = sizeless<FieldKind::Logical>;
// Memo size: the characters the original showed or kept in the record (0: none stated).
inline FieldDef memo(const char *name, int size = 0)
{
    return field(QString::fromLatin1(name), FieldKind::Memo, size);
}
inline constexpr auto blob = sizeless<FieldKind::Blob>;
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

// A table of the main alias (CUVOMATEURO).
inline void addMat(Catalogue &catalogue, const char *name, const QStringList &key,
    const QList<FieldDef> &fields, const QList<IndexDef> &indexes = {})
{
    catalogue.add(TableDef {
        {QString::fromLatin1(Alias::Mat)}, QString::fromLatin1(name), fields, key, indexes});
}

} // namespace CatalogueFields
