#include "DatasetHelpers.h"

#include "Database.h"
#include "Dataset.h"
#include "Table.h"

void InsertIfBrowse(Dataset &dataset)
{
    if (!dataset.isEditing())
        dataset.insert();
}

void EditIfBrowse(Dataset &dataset)
{
    if (!dataset.isEditing())
        dataset.edit();
}

void PostIfEditing(Dataset &dataset)
{
    if (dataset.isEditing())
        dataset.post();
}

void CancelIfEditing(Dataset &dataset)
{
    if (dataset.isEditing())
        dataset.cancel();
}

void FlushTable(Dataset *dataset)
{
    auto *table = qobject_cast<Table *>(dataset);
    if (!table)
        return;
    try {
        table->flush();
    } catch (...) {
        // Flushing only hurries the write to disk; the post itself already stands.
    }
}

void FilterBeginsWith(Dataset &dataset, const QString &field, const QString &text)
{
    if (text.isEmpty()) {
        dataset.setFiltered(false);
        return;
    }
    // The text is one quoted literal of the filter: its quotes doubled.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    dataset.setFilterCaseInsensitive(true);
    dataset.setFilterPartialCompare(true);
    dataset.setFilter(QStringLiteral("%1 = '%2*'").arg(field, quoted));
    dataset.setFiltered(true);
}
