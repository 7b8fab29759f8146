#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Table;

// The rows of a table of companies (ID, RAGIONESOCIALE, DESCRIZIONE: the customers, the
// suppliers, or another table with those columns) in one of three orders, narrowed to
// the rows whose name or description begins with the typed text.
class TDmReadForni : public QObject {
    Q_OBJECT
public:
    enum Ordine { Codice = 0, RagioneSociale = 1, Descrizione = 2 };

    explicit TDmReadForni(Database *db, QObject *parent = nullptr);
    ~TDmReadForni() override;

    // Reopens the rows of a table; throws when the database has no such table.
    void Apri(const QString &tableName);
    Table &TB() const { return *m_tb; }
    // Applies an order (index, no range, first row).
    void SetOrdine(Ordine ordine);
    Ordine ordine() const { return m_ordine; }
    // The typed text: the nearest code at least the number, or the rows beginning with it.
    void LimitiLista(const QString &testo);

private:
    Database *m_db;
    std::unique_ptr<Table> m_tb;
    Ordine m_ordine = RagioneSociale;
};
