#pragma once

class Dataset;

// Guarded dataset operations: each is skipped when the dataset is already (or, for
// post and cancel, not) editing, that is in its edit or insert state. They work on
// stored tables, queries and in-memory tables alike.
void SafeInsert(Dataset &dataset);
void SafeAppend(Dataset &dataset);
void SafeEdit(Dataset &dataset);
void SafePost(Dataset &dataset);
void SafeCancel(Dataset &dataset);
// Close, then open.
void ReopenDataSet(Dataset &dataset);
// First, then delete until the dataset is empty.
void DeleteAllRecords(Dataset &dataset);
