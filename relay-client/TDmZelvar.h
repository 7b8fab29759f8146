#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Session;
class TableStateNotifier;

// The relay client's data: T_tavolo on CUVOMATEURO (DBIMPORTCOMANDE), as this PC
// sees it, to pack the state of each relayed table.
class TDmZelvar : public QObject {
    Q_OBJECT
public:
    // Sets the engine's private folder (created when missing, one level) and opens
    // the database and T_tavolo; throws what the database layer throws.
    TDmZelvar(Session &session, const QString &privateDir, QObject *parent = nullptr);
    ~TDmZelvar() override;

    Database &DBIMPORTCOMANDE() { return *m_db; }

    // The id of "WIN_MSG_TAVOLI"; 0: nothing is posted.
    void setTableMessageId(quint32 id) { m_tableMessageId = id; }
    quint32 tableMessageId() const { return m_tableMessageId; }

    // Posts the table's packed state to the first back-office rooms view and the
    // first touch rooms screen; the touch order screen gets nothing from here.
    void NotifyTableWindows(int table);
    qint32 PackTableState(int table);

private:
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TableStateNotifier> m_tableState;
    quint32 m_tableMessageId = 0;
};
