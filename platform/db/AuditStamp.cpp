/*
 * Marks records with who wrote them and when, by two routes. An open dataset is stamped field by
 * field while it is being edited; a row meant for SQL gets the same three values in its map,
 * filtered by the table's columns. Both take the operator's name from the database connection.
 */
#include "AuditStamp.h"

#include "Database.h"
#include "Dataset.h"
#include "Query.h"
#include "SystemClock.h"
#include "Table.h"

#include <QDateTime>

namespace {

void trySet(Dataset &ds, const char *field, const QVariant &value)
{
    // Each field has its own try, so one that refuses its value does not keep the others from
    // being stamped.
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

QString operatorName(const Database *db)
{
    return db ? db->operatorName() : QString();
}

QString operatorName(const Dataset &dataset)
{
    if (const auto *table = qobject_cast<const Table *>(&dataset))
        return operatorName(table->database());
    if (const auto *query = qobject_cast<const Query *>(&dataset))
        return operatorName(query->database());
    // Any other kind of dataset has no connection to ask, so UTENTE is stamped with an empty name.
    return {};
}

void stamp(Dataset &dataset)
{
    stamp(dataset, operatorName(dataset));
}

void stamp(Dataset &dataset, const QString &name)
{
    // Call it between edit() or insert() and the post; at other times it changes nothing.
    if (!dataset.isEditing())
        return;
    trySet(dataset, "UTENTE", name);
    trySet(dataset, "DATAMODIFICA", SystemClock::now());
    trySet(dataset, "STATORECORD", QStringLiteral("M"));
}

QVariantMap values(const QString &name)
{
    return {{QStringLiteral("UTENTE"), name}, {QStringLiteral("DATAMODIFICA"), SystemClock::now()},
        {QStringLiteral("STATORECORD"), QStringLiteral("M")}};
}

void addTo(QVariantMap &row, Database &db, const QString &table)
{
    // Keyed by upper-case name, so a column stored as "utente" matches the key UTENTE. An unknown
    // table has no columns here and leaves the row as it was.
    const auto &columns = db.columnsByUpperName(table);
    const QVariantMap stamp = values(db.operatorName());
    for (auto it = stamp.cbegin(); it != stamp.cend(); ++it) {
        if (columns.contains(it.key()))
            row.insert(it.key(), it.value());
    }
}

} // namespace AuditStamp
