#pragma once

#include "InvoiceWriters.h"
#include "TDmElaboraFatture.h"

class Database;
class Table;

// The invoicing of the meal-ticket companies: one provisional invoice of kind "T" per
// company, one line per face value, over the deposits and either the sales or (invoice
// database "ZARP") the ticket activities not yet invoiced up to the movements date, each
// source row marked with its provisional number; the activities also give the cost
// centres' ticket totals and the VAT register rows. Then the definitive step or the
// deletion on a later start. Every run and definitive step is one transaction: a pass
// that fails leaves nothing of the run.
class TDmFatturaTicket {
public:
    // Called before each commit of a run, a definitive step or a deletion (the tests of
    // a kill between two commits).
    void setAboutToCommit(std::function<void()> observer) { m_aboutToCommit = std::move(observer); }

    // dbName: [Database] DBName; the invoice tables, deposits and activities are on db
    // (the database DBName names), the sales and the sale-invoice counter on sales (the
    // main database; db when not given).
    TDmFatturaTicket(Database *db, QString dbName, Database *sales = nullptr);

    using Outcome = InvoiceRunOutcome;
    // The start button: params.customers holds ticket-company codes.
    Outcome Start(const ElaboraFattureParams &params, TElaboraFattureUi &ui);
    void Run(const ElaboraFattureParams &params, TElaboraFattureUi &ui, bool deleteOpenRun);
    void MakeDefinitive(TElaboraFattureUi &ui);

    // Cliente.FL_NUM_FATT_UNICO = "S" on the main database: "Forza numeratore fatture" is
    // offered.
    bool UnifiedNumbering() const;
    // The lower-cased description of the ticket company typed ("...." for none).
    QString CompanyDescription(const QString &code) const;

    bool Zarp() const { return m_dbName.compare(QStringLiteral("ZARP"), Qt::CaseInsensitive) == 0; }

private:
    enum class Source { Deposits, Sales };
    // The open-run steps of this run; walk the run itself with the form's inputs.
    ProvisionalRunControl control(const ElaboraFattureParams *params = nullptr);
    void walk(const ElaboraFattureParams &params, TElaboraFattureUi &ui);
    void pass(Source source, const ElaboraFattureParams &params, TElaboraFattureUi &ui);
    void activitiesPass(const ElaboraFattureParams &params, TElaboraFattureUi &ui);
    void addActivityTurnover(const TicketActivityKey &key, double gross);
    void endPass();
    bool depositsLeft(const ElaboraFattureParams &params) const;
    // The sales of the period whose tickets this edition does not invoice; empty: none.
    QString leftOutText(const ElaboraFattureParams &params) const;

    InvoiceDatabases dbs() const { return {m_sales, m_db}; }

    Database *m_db;
    Database *m_sales;
    QString m_dbName;
    TicketInvoiceState m_state;
    TicketInvoiceRun m_run;
    int m_current = 0;
    Table *m_numerator = nullptr;
    std::function<void()> m_aboutToCommit;
};
