#pragma once

#include "InvoiceRunControl.h"
#include "OperationError.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <functional>
#include <stdexcept>

class Database;

// A refused start of the invoicing run: the receipt range.
class ENrRicevute : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// The invoicing of vouchers and badges: one provisional invoice of kind "B" per
// affiliated customer over the sales not yet invoiced up to the movements date, each
// sale marked with its provisional number; then the definitive step or the deletion.
// The sales are read and marked on the main database, the invoices and their numerator are
// written on the invoice database of [Database] DBName (the main one unless DBName names
// an alias of its own); every run, definitive step and deletion is all or nothing.
class TDmElaboraFatture : public QObject {
    Q_OBJECT
public:
    // Called before each commit of a run, a definitive step or a deletion (the tests of
    // a kill between two commits).
    void setAboutToCommit(std::function<void()> observer) { m_aboutToCommit = std::move(observer); }

    static inline const QString &ProvisionalRunTemplate = ProvisionalRunTemplateText;
    static inline const QString &Success = InvoiceRunSuccessText;
    // The nothing-left refusal of a venue without affiliated customers.
    static const QString NoAffiliatedCustomers;

    explicit TDmElaboraFatture(Database *cuvoro, QObject *parent = nullptr);

    // The invoice database of [Database] DBName, where the open run's name and listing
    // are read (default: the main database).
    void setInvoiceDatabase(std::function<Database *()> invoiceDb)
    {
        m_invoiceDb = std::move(invoiceDb);
    }

    using Outcome = InvoiceRunOutcome;
    // The start button: the checks, the choice over an open provisional run, then the run
    // or the definitive step. Refusals raise EDataFatture or ENrRicevute; a failed run
    // raises its error after rolling back. Invoiced and MadeDefinitive close the form.
    Outcome Start(const ElaboraFattureParams &params, TElaboraFattureUi &ui);

    // The run on its own (after the checks); deleteOpenRun first throws away the open
    // provisional run of any kind in the same transaction.
    void Run(const ElaboraFattureParams &params, TElaboraFattureUi &ui, bool deleteOpenRun);
    // The open provisional run becomes definitive.
    void MakeDefinitive(TElaboraFattureUi &ui);
    // Throws away the open provisional run of any kind and clears every provisional number.
    void DeleteProvisionalRun(TElaboraFattureUi &ui);
    // Appends the summary lines of the unprinted "B" invoices numbered from..to dated on
    // the invoice date: mode 1 per receipt, 2 per badge; fiscal receipts per badge always.
    void SumInvoiceLines(int from, int to, const QDate &invoiceDate, int mode);

    // What the end of a run says of the sales of the period it left out (customers not
    // affiliated); empty when none.
    static QString LeftOutText(int sales);

    // Cliente.FL_NUM_FATT_UNICO = "S": the box "Forza numeratore fatture" is offered.
    bool UnifiedNumbering() const;
    // The lower-cased description of the customer typed ("...." for none).
    QString CustomerDescription(const QString &code) const;
    // An affiliated customer of the run still has a voucher or badge part not yet
    // definitively invoiced up to the movements date.
    bool SomethingLeft(const ElaboraFattureParams &params) const;

private:
    struct Parameters {
        QString rapportoConvenzionato;
        bool unifiedNumbering = false;
    };
    Parameters readParameters() const;
    // The open-run steps of this run; walk the run itself with the form's inputs.
    ProvisionalRunControl control(const ElaboraFattureParams *params = nullptr);
    void walk(const ElaboraFattureParams &params, TElaboraFattureUi &ui);
    // The provisional number of the sales of one FRAZIONAMENTO: parts 1 badge, 2 voucher,
    // 3 both.
    struct SaleMark {
        int number = 0;
        int parts = 0;
        int frazionamento = 0;
        // The check reads the defaulted comparison's implicit 0 as a null pointer.
        auto operator<=>(const SaleMark &) const = default; // NOLINT(modernize-use-nullptr)
    };
    void markSales(const QMap<SaleMark, QVariantList> &marks);
    // The invoices a walk makes, before they are written.
    struct InvoiceRun;

    Database &invoiceDb() const;
    InvoiceDatabases dbs() const { return {m_db, &invoiceDb()}; }

    Database *m_db;
    std::function<Database *()> m_invoiceDb;
    // Sales of the last walk with a voucher or badge part of a customer not affiliated.
    int m_leftOut = 0;
    std::function<void()> m_aboutToCommit;
};
