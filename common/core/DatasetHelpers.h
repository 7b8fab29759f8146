#pragma once

#include "AuditStamp.h"

#include <QString>

class Dataset;

// Small helpers over a dataset's state, used around every write of the server's
// data modules. "Editing" means the edit or insert state.

// Audit fields of the record being written (UTENTE, DATAMODIFICA, STATORECORD);
// never fails.
inline void StampAudit(Dataset &dataset)
{
    AuditStamp::stamp(dataset);
}

// Insert, respectively Edit, unless the dataset is already editing.
void InsertIfBrowse(Dataset &dataset);
void EditIfBrowse(Dataset &dataset);
// Post, respectively Cancel, only while editing.
void PostIfEditing(Dataset &dataset);
void CancelIfEditing(Dataset &dataset);

// Makes the posted changes of a stored table visible on disk at once. A missing
// dataset, one that is not a table, and any error of the engine are ignored.
void FlushTable(Dataset *dataset);

// Shows only the rows whose text field begins with `text`, whatever the letters' case, as a
// search list narrows while the operator types; an empty text shows every row again.
void FilterBeginsWith(Dataset &dataset, const QString &field, const QString &text);
