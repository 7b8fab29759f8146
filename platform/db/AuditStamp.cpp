#include "AuditStamp.h"

#include "Database.h"
#include "Dataset.h"

#include <QDateTime>

namespace {
QString g_operator;

void trySet(Dataset &ds, const char *field, const QVariant &value)
{
    try {
        const int i = ds.fieldIndex(QString::fromLatin1(field));
        if (i >= 0)
            ds.field(i).setValue(value);
    } catch (...) {
        // A field that cannot take the value is skipped, as the stamp never fails.
    }
}
} // namespace

namespace AuditStamp {

void setOperatorName(const QString &name)
{
    g_operator = name;
}
QString operatorName()
{
    return g_operator;
}

void stamp(Dataset &dataset)
{
    stamp(dataset, g_operator);
}

void stamp(Dataset &dataset, const QString &name)
{
    if (!dataset.isEditing())
        return;
    trySet(dataset, "UTENTE", name);
    trySet(dataset, "DATAMODIFICA", QDateTime::currentDateTime());
    trySet(dataset, "STATORECORD", QStringLiteral("M"));
}

QVariantMap values(const QString &name)
{
    return {{QStringLiteral("UTENTE"), name},
        {QStringLiteral("DATAMODIFICA"), QDateTime::currentDateTime()},
        {QStringLiteral("STATORECORD"), QStringLiteral("M")}};
}

void addTo(QVariantMap &row, Database &db, const QString &table)
{
    const auto &columns = db.columnsByUpperName(table);
    const QVariantMap stamp = values(g_operator);
    for (auto it = stamp.cbegin(); it != stamp.cend(); ++it) {
        if (columns.contains(it.key()))
            row.insert(it.key(), it.value());
    }
}

} // namespace AuditStamp
