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

// A refused start of the invoicing run: the dates.
class EDataFatture : public RefusedError {
public:
    using RefusedError::RefusedError;
};
// A refused start of the invoicing run: the receipt range.
class ENrRicevute : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// What the invoicing run asks and shows the operator: the form wires it to its dialogs,
// status panel and progress bar, tests to scripted answers.
class TElaboraFattureUi {
public:
    virtual ~TElaboraFattureUi() = default;
    // The two-button choice dialog: 0 for the first button (also when closed otherwise),
    // 1 for the second.
    virtual int choose(const QString &message, const QString &first, const QString &second) = 0;
    // Yes and No; true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // Confirmation with an OK button.
    virtual void information(const QString &text) = 0;
    virtual void message(const QString &text) = 0;
    virtual void status(const QString &text) { (void)text; }
    virtual void progress(int position, int maximum) { (void)position, (void)maximum; }
    // The invoice listing of the open provisional run, in preview.
    virtual void previewProvisionalListing(const ProvisionalListingRequest &request)
    {
        (void)request;
    }
};

// The inputs of the form.
struct ElaboraFattureParams {
    QDate invoiceDate; // "Data di emissione fattura"; invalid when its text is not a date
    QDate movementsDate = QDate(2040, 12, 30); // "Data dei movimenti fino al"
    QString customers; // "Cliente/i (es. 2, 5, .., 31)"
    bool exclusion = false; // "Esclusione clienti"
    int receiptFrom = 0; // "Nr. Ricevuta da:" (0: not given)
    int receiptTo = 0; // "a:"
    bool forceNumerator = false; // "Forza numeratore fatture" ticked
    int summingMode = 1; // [Personalizzazioni] GruppiFatturaRicevute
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
    static const QString ProvisionalRunTemplate;
    static const QString Success;
    // The nothing-left refusal of a venue without affiliated customers.
    static const QString NoAffiliatedCustomers;

    explicit TDmElaboraFatture(Database *cuvoro, QObject *parent = nullptr);

    // The invoice database of [Database] DBName, where the open run's name and listing
    // are read (default: the main database).
    void setInvoiceDatabase(std::function<Database *()> invoiceDb)
    {
        m_invoiceDb = std::move(invoiceDb);
    }

    enum class Outcome {
        Invoiced, // a provisional run was written
        MadeDefinitive, // the open provisional run became definitive
        LeftOpen, // the operator chose to leave everything as it is
    };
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
    void deleteOpenRun(TElaboraFattureUi &ui);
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

    Database &invoiceDb() const;
    InvoiceDatabases dbs() const { return {m_db, &invoiceDb()}; }

    Database *m_db;
    std::function<Database *()> m_invoiceDb;
};
