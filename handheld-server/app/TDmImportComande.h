#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class MemTable;
class Table;

// The handheld server's data module: the shared sale tables on the alias
// CUVOMATEURO (DBIMPORTCOMANDE). This holds its set-up, the list of tables changed
// by the running operation (CDSTavInseriti) and the table-change notifications to
// the table views of this PC.
class TDmImportComande : public QObject {
    Q_OBJECT
public:
    // Sets the engine's private folder and opens the database; throws what the
    // database layer throws.
    explicit TDmImportComande(QObject *parent = nullptr);
    ~TDmImportComande() override;

    Database &DBIMPORTCOMANDE() { return *m_db; }

    // The id of "WIN_MSG_TAVOLI" registered by the monitor window; 0: nothing is posted.
    void setTableMessageId(quint32 id) { m_tableMessageId = id; }
    quint32 tableMessageId() const { return m_tableMessageId; }

    // Changed tables, one row per table (field TAVOLO) in order of insertion.
    MemTable &CDSTavInseriti() { return *m_tavInseriti; }
    void AggiungiTavoloInserito(int table);
    void SvuotaTavoliInseriti();

    // Posts the change of a table to the first back-office rooms view and touch rooms
    // screen (packed state) and, when its document kind is above 0, to the first
    // touch order screen (the kind).
    void NotifyTableWindows(int table);
    // State code + covers * 256 + joined seats * 65536 of the T_tavolo row; 0 when
    // the table has no row.
    qint32 PackTableState(int table);
    // T_tavolo.FL_TIPOCONTO; 0 when the table has no row.
    int GetTipoConto(int table);

    // "L" 0, "C" 1, "R" 2, "T" 3, "U" 4, "CT" 5, anything else 6.
    static int TableStateCode(const QString &state);

private:
    bool locateTavolo(int table);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<Table> m_ttTavolo;
    std::unique_ptr<MemTable> m_tavInseriti;
    quint32 m_tableMessageId = 0;
};
