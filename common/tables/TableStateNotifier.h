#pragma once

#include <QString>
#include <memory>

class Database;
class Table;

// The table-change notice of one table as the table views of this PC get it: the
// T_tavolo row read afresh (another program may have changed it just now), its
// state packed for the rooms views and its document kind for the touch order
// screen. Used by the handheld server and by the relay client on the other PCs.
//
// It keeps a T_tavolo dataset of its own, so looking a table up never moves the
// cursor of a caller's dataset.
class TableStateNotifier {
public:
    // Opens T_tavolo on db; throws what the database layer throws.
    explicit TableStateNotifier(Database &db);
    ~TableStateNotifier();
    TableStateNotifier(const TableStateNotifier &) = delete;
    TableStateNotifier &operator=(const TableStateNotifier &) = delete;

    // State code + covers * 256 + joined seats * 65536 of the T_tavolo row; 0 when
    // the table has no row.
    qint32 PackTableState(int table);
    // T_tavolo.FL_TIPOCONTO; 0 when the table has no row.
    int GetTipoConto(int table);

    // Posts the change (message msgId; nothing when 0) to the first back-office
    // rooms view and touch rooms screen with the packed state and, only when
    // withDocumentKind is set and the kind is above 0, to the first touch order
    // screen with the kind.
    void NotifyTableWindows(quint32 msgId, int table, bool withDocumentKind);

private:
    bool locateTavolo(int table);

    std::unique_ptr<Table> m_ttTavolo;
};
