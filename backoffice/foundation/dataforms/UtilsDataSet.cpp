/*
 * Builds small dataset routines out of the datasets' own steps: open, close, append, post, key
 * search. Errors pass to the caller except in ReopenTable and FlushTable, which log a
 * std::exception as a warning, and in LookupDescription, where a DbError raised while the key is
 * set becomes an empty result.
 */
#include "UtilsDataSet.h"

#include "Dataset.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "MemTable.h"
#include "Table.h"

#include <QtDebug>

namespace UtilsDataSet {

void MemAppendIfBrowse(MemTable &mem)
{
    // A record already being edited or inserted is carried on with, not followed by a new one.
    if (!mem.isEditing())
        mem.append();
}

void MemEditIfBrowse(MemTable &mem)
{
    EditIfBrowse(mem);
}

void MemPostIfEditing(MemTable &mem)
{
    PostIfEditing(mem);
}

void MemReopen(MemTable &mem)
{
    mem.close();
    mem.open();
}

void OpenOrRefresh(Dataset &dataset)
{
    if (dataset.active())
        dataset.refresh();
    else
        dataset.open();
}

void ReopenTable(Table &table)
{
    table.close();
    try {
        table.open();
    } catch (const std::exception &e) {
        table.close();
        qWarning().noquote() << "UtilsDataSet.ReopenTable:" << table.tableName() << e.what();
    }
}

void DeleteAllRecords(Dataset &table)
{
    table.first();
    // No next() is needed: the loop counts on each delete leaving another row current until the
    // table is empty.
    while (!table.isEmpty())
        table.deleteRecord();
}

void CopyMemDataToClientDataSet(MemTable &mem, MemTable &client)
{
    if (!mem.active())
        mem.open();
    client.close();
    client.open();
    // Names are matched once, before the rows are walked; fields whose role is not Data are never
    // written.
    QList<QPair<int, int>> pairs; // client field, mem field
    for (int i = 0; i < client.fieldCount(); ++i) {
        if (client.fieldDef(i).role != FieldRole::Data)
            continue;
        const int m = mem.fieldIndex(client.fieldDef(i).name);
        if (m >= 0)
            pairs << qMakePair(i, m);
    }
    mem.first();
    while (!mem.eof()) {
        client.append();
        for (const auto &[c, m] : std::as_const(pairs))
            client.field(c).setValue(mem.field(m).value());
        client.post();
        mem.next();
    }
}

QString LookupDescription(Dataset &table, const QString &key1, const QString &key2)
{
    // The key state lets the two fields take search values instead of changing a row; cancel()
    // below leaves it again.
    table.setKey();
    try {
        table.field(0).setValue(key1);
        table.field(1).setValue(key2);
    } catch (const DbError &) {
        // A key the fields cannot hold names no row: no description.
        table.cancel();
        return {};
    }
    if (!table.gotoKey())
        return {};
    return table.fieldByName(QStringLiteral("DESCRIZIONE")).asString();
}

void FlushTable(QObject *object)
{
    auto *table = qobject_cast<Table *>(object);
    if (!table || !table->active())
        return;
    try {
        table->flush();
    } catch (const std::exception &e) {
        qWarning().noquote() << "UtilsDataSet.FlushTable:" << table->tableName() << e.what();
    }
}

void FlushFormTables(QObject *owner)
{
    if (!owner)
        return;
    // findChildren also goes into nested children, so tables owned indirectly are flushed too.
    for (Table *t : owner->findChildren<Table *>())
        FlushTable(t);
}

} // namespace UtilsDataSet
