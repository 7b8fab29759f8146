#pragma once

#include "Table.h"

#include <functional>
#include <vector>

namespace quorlo {

// The live result of the SQL tab: one stored table, with the query options of the grid.
//  - Cached edits: posts, inserts and deletes are kept in memory and written together by
//    ApplyUpdates (in one transaction), or dropped together by CancelUpdates.
//  - Condition: the rows read are those of the query's WHERE. Constrained, a posted or
//    inserted row must still meet it: one that does not is refused before anything of it
//    is written.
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

    // The query's WHERE text (empty: every row), as the user wrote it.
    void setCondizione(const QString &condition);
    QString condizione() const { return m_condition; }
    void setConstrained(bool on) { m_constrained = on; }
    bool constrained() const { return m_constrained; }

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
    // Runs one write; constrained, only when the row it writes meets the condition.
    void withinCondition(Row &values, const std::function<void(Row &)> &write);

    QString m_condition;
    bool m_constrained = false;

    UpdateMode m_mode = UpdateMode::WhereAll;
    bool m_cached = false;
    bool m_applying = false;
    std::vector<Pending> m_pending;
};

} // namespace quorlo
