#pragma once

#include "Table.h"

#include <vector>

namespace quorlo {

// The live result of the SQL tab: one stored table, with the query options of the grid.
//  - Cached edits: posts, inserts and deletes are kept in memory and written together by
//    ApplyUpdates (in one transaction), or dropped together by CancelUpdates.
//  - Update mode: what the WHERE of an update compares, besides nothing else being
//    locked: the key only, the key and the original values of the changed fields, or
//    every field as it was read. A row changed meanwhile by another program is then
//    refused instead of overwritten.
class QuorloSqlTable : public Table {
    Q_OBJECT
public:
    enum class UpdateMode { WhereAll = 0, WhereChanged = 1, WhereKeyOnly = 2 };

    explicit QuorloSqlTable(Database *db = nullptr, QObject *parent = nullptr);

    void setUpdateMode(UpdateMode mode) { m_mode = mode; }
    UpdateMode updateMode() const { return m_mode; }

    void setCachedUpdates(bool on) { m_cached = on; }
    bool cachedUpdates() const { return m_cached; }
    int pendingUpdates() const { return int(m_pending.size()); }
    // Writes the kept edits in order in one transaction (joining an open one); on a failure
    // nothing of them is written, they stay kept and the error is passed on.
    void ApplyUpdates();
    // Drops the kept edits and reads the rows again.
    void CancelUpdates();

protected:
    void writeInsert(Row &values) override;
    void writeUpdate(const Row &oldValues, Row &values) override;
    void writeDelete(const Row &values) override;
    void lockRow(Row &values) override;
    void unlockRow(const Row &values) override;
    void unloadRows() override;

private:
    enum class Kind { Insert, Update, Delete };
    struct Pending {
        Kind kind;
        Row oldValues;
        Row values;
    };
    void write(const Pending &p);
    void writeUpdateWhere(const Row &oldValues, const Row &values);

    UpdateMode m_mode = UpdateMode::WhereAll;
    bool m_cached = false;
    bool m_applying = false;
    std::vector<Pending> m_pending;
};

} // namespace quorlo
