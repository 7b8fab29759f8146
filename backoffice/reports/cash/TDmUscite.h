#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class Database;
class Table;

// The register of cash-outs and cash differences (M_USCITE): a new row takes the highest
// code + 1, the cause "U" and the euro; a post takes the movement's date and time from
// the register's edits and the audit stamp.
class TDmUscite : public QObject {
    Q_OBJECT
public:
    explicit TDmUscite(Database *db, QObject *parent = nullptr);
    ~TDmUscite() override;

    Table &TbUscite() const { return *m_uscite; }
    // The date and time a post writes into DT_MOV; it throws when they do not convert,
    // and the row stays in edit.
    void setMovementTime(std::function<QDateTime()> movement) { m_movement = std::move(movement); }
    // The highest ID_CODICE, 0 for an empty table.
    int MaxCodice() const;

    // DESCRIZIONE of the tills and of the operators, read at creation.
    QString Cassa(int id) const { return m_tills.value(id); }
    QString Operatore(int id) const { return m_operators.value(id); }

private:
    Database *m_db;
    std::unique_ptr<Table> m_uscite;
    std::function<QDateTime()> m_movement;
    QHash<int, QString> m_tills;
    QHash<int, QString> m_operators;
    int m_nextCode = 1;
};
