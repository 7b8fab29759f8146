#pragma once

class Dataset;
class MemTable;
class QObject;
class QString;
class QVariant;
class Table;

// State-safe steps of the edit cycle for in-memory tables and other small routines on
// datasets (a dataset's own are in common/core DatasetHelpers.h): each looks only at
// whether the dataset is editing (edit or insert state), and passes on what the dataset
// raises unless it says otherwise.
namespace UtilsDataSet {

void MemAppendIfBrowse(MemTable &mem);
void MemEditIfBrowse(MemTable &mem);
void MemPostIfEditing(MemTable &mem);
// Close, then open (an in-memory table comes back empty).
void MemReopen(MemTable &mem);
// Close, then open; when the open fails the table stays closed and nothing is raised.
void ReopenTable(Table &table);
// Opens a closed dataset; an open one reads its rows again (another station may have
// changed them).
void OpenOrRefresh(Dataset &dataset);
// Deletes the rows the table shows, from the first; a refused delete stops with its
// error, the rows deleted before staying deleted.
void DeleteAllRecords(Dataset &table);
// Replaces the rows of client with those of mem: every data field of client whose
// name mem has too takes mem's value (converted to the field's kind); the others stay
// empty. mem is opened when closed.
void CopyMemDataToClientDataSet(MemTable &mem, MemTable &client);

// The DESCRIZIONE of the row whose key (the table's two index fields) is key1, key2,
// given as text; "" when there is none.
QString LookupDescription(Dataset &table, const QString &key1, const QString &key2);
// Makes a table's posted changes visible to the other programs at once; anything that
// is not an open table is passed over, and every error ignored.
void FlushTable(QObject *table);
// FlushTable for every table a form or data module owns.
void FlushFormTables(QObject *owner);

} // namespace UtilsDataSet
