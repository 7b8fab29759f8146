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
