/*
 * Maps field kinds to their names and back through one table, and writes calendar values as
 * day-first text. A kind absent from the table gets an empty name and cannot be read back.
 */
#include "FieldKind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>

namespace {
struct KindName {
    FieldKind kind;
    const char *name;
};
constexpr std::array<KindName, 12> kNames {{
    {FieldKind::Alpha, "Alpha"},
    {FieldKind::Number, "Number"},
    {FieldKind::Money, "Money"},
    {FieldKind::Short, "Short"},
    {FieldKind::Long, "Long"},
    {FieldKind::AutoInc, "AutoInc"},
    {FieldKind::Date, "Date"},
    {FieldKind::Time, "Time"},
    {FieldKind::Timestamp, "Timestamp"},
    {FieldKind::Logical, "Logical"},
    {FieldKind::Memo, "Memo"},
    {FieldKind::Blob, "Blob"},
}};
} // namespace

QString fieldKindName(FieldKind kind)
{
    for (const KindName &k : kNames) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

// *kind is written only on a match, so a caller must test the result before using it.
bool fieldKindFromName(const QString &name, FieldKind *kind)
{
    for (const KindName &k : kNames) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

std::optional<QString> fieldCalendarText(const QVariant &value, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Timestamp:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        // No text at all differs from empty text: a null Date gives "", while a Number gives
        // nullopt and leaves the text to the caller.
        return std::nullopt;
    }
}
