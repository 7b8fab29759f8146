#include "SafeDataset.h"

#include "Dataset.h"
#include "DatasetHelpers.h"

void SafeInsert(Dataset &dataset)
{
    InsertIfBrowse(dataset);
}

void SafeAppend(Dataset &dataset)
{
    if (!dataset.isEditing())
        dataset.append();
}

void SafeEdit(Dataset &dataset)
{
    EditIfBrowse(dataset);
}

void SafePost(Dataset &dataset)
{
    PostIfEditing(dataset);
}

void SafeCancel(Dataset &dataset)
{
    CancelIfEditing(dataset);
}

void ReopenDataSet(Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

void DeleteAllRecords(Dataset &dataset)
{
    dataset.first();
    // Each delete moves to the next row; the count guards against a row that stays.
    for (int left = dataset.recordCount(); !dataset.eof() && !dataset.isEmpty() && left > 0; --left)
        dataset.deleteRecord();
}
