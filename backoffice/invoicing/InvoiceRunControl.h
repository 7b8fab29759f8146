#pragma once

#include "OperationError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class Database;
class Query;

// Checks and clean-up of the invoicing runs, and the lists of parties the operator types.
// At most one provisional run is open at a time: a new run of any kind deletes every
// provisional invoice first.

// Invoice kinds (M_FatturaT.FT_TIPOSTAMPA).
namespace InvoiceKind {
inline const QString VouchersAndBadges = QStringLiteral("B");
inline const QString MealTickets = QStringLiteral("T");
inline const QString Agreements = QStringLiteral("O");
inline const QString CashDeposits = QStringLiteral("C");
} // namespace InvoiceKind

// --- Lists of parties ("Cliente/i (es. 2, 5, .., 31)") ---

// The whole numbers of the typed list, in their order: what is not a digit before the
// first digit and after the last one is dropped, the rest is split at its commas and every
// piece that does not read as a whole number is dropped.
QList<int> ParseIdList(const QString &text);
// The list in its stored form "(2,5)", also written back into text; empty (and text left
// as typed) when the list holds no number.
QString NormalizeIdList(QString &text);
// True when one comma-separated piece of the list, trimmed, is the number.
bool IdListContains(const QString &list, int number);
// Whether the typed list takes a party: every party without a list, else those in it
// (those not in it with exclusion).
bool IdListSelects(const QList<int> &ids, bool exclusion, int party);
// " IN (2,5)" or " NOT IN (2,5)" from whole numbers only, for a statement's text.
QString IdListCondition(const QList<int> &ids, bool exclusion);

// --- Checks of a run ---

// Points the query at the invoice database ([Database] DBName) and opens it; a query that
// fails to open is closed again and says no.
bool OpenOnInvoiceDatabase(Query &query, Database *invoiceDb);
// Close, open: true when the query gives rows; a query that fails is closed and says no.
bool QueryHasRows(Query &query);
// Whether provisional headers exist (of one kind, or of any kind when kind is empty).
bool HasProvisionalInvoicesOfKind(Database &db, const QString &kind = {});
// The definitive invoices of the kind dated on the invoice date for the parties of the
// list; 0 without a list, with exclusion, or when the count fails.
int CountDefinitiveInvoices(Database &db, const QString &kind, const QString &list, bool exclusion,
    const QDate &invoiceDate);
// No sale left with a ticket kind not yet invoiced, up to the movements date.
bool NoSaleTicketsLeft(Database &db, const QDate &movementsDate);
// No meal-ticket activity row left not yet invoiced, up to the movements date.
bool NoActivityTicketsLeft(Database &db, const QDate &movementsDate);

// Deletes every provisional invoice (its lines, then its header), one invoice after the
// other; status (when given) shows statusText first. The callers clear IDPROVVISORIO and
// the provisional number fields of the invoiced rows in the same transaction.
void DeleteProvisionalInvoices(
    Database &db, const QString &statusText = {}, const std::function<void(QString)> &status = {});

// The databases of a run: the main one, with the sales it invoices (Venditat) and the
// sale-invoice counter (Tab_numf), and the invoice database that [Database] DBName names,
// with the invoices, their numerator, the deposits and the ticket activities. Often the
// same database.
struct InvoiceDatabases {
    Database *sales = nullptr;
    Database *invoices = nullptr;
    bool same() const { return sales == invoices; }
};

// A provisional header made definitive: what its sales need to take their numbers.
struct ConfirmedHeader {
    int number = 0;
    int party = 0;
    QString kind;
};

// The writes of one run on both databases, all or nothing on each: a failure rolls both
// back. It begins by taking the invoicing for itself: a second run, definitive step or
// deletion of any kind, from any station, is refused while it lives (RefusedError with
// OtherRunRunningText); with one numbering it also holds the sale-invoice counter, so that
// no sale invoice takes a number the run is reserving.
//
// On two databases the invoices commit first, then the sales. Between the two commits a
// note in the invoice database (table FATTURE_IN_CORSO) says what the sales still have
// to do; FinishHalfDoneStep finishes or undoes it (docs/INVOICING.md).
class RunTransaction {
public:
    explicit RunTransaction(
        const InvoiceDatabases &dbs, bool unified, std::function<void()> aboutToCommit = {});
    ~RunTransaction();
    RunTransaction(const RunTransaction &) = delete;
    RunTransaction &operator=(const RunTransaction &) = delete;
    // The step's note (a run or deletion, or a definitive step with its headers), written
    // in the invoices' transaction; the last commit removes it. Nothing on one database.
    void noteProvisional();
    void noteDefinitive(const QList<ConfirmedHeader> &headers, int numerator, bool activities);
    // The numbers of the provisional invoices a run or deletion threw away: should the step
    // be undone, they are free again (one numbering). After noteProvisional.
    void noteReleased(const QList<int> &numbers);
    // Invoices, then sales, then (two databases) the note goes.
    void commit();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

inline const QString OtherRunRunningText
    = QStringLiteral("Un'altra elaborazione delle fatture è in corso su un'altra postazione: "
                     "riprovare al suo termine");
inline const QString OpenRunChangedText
    = QStringLiteral("Le fatture provvisorie sono cambiate nel frattempo su un'altra postazione: "
                     "ripetere l'elaborazione");

// Finishes the step a kill or a failure left half done between the invoice database and
// the main one, as its note says: a definitive step gives the sales their definitive
// numbers, a run or a deletion throws the open provisional run away (its sales are
// offered again). Nothing when there is no note. Every run and step calls it first.
void FinishHalfDoneStep(const InvoiceDatabases &dbs);

// What the operator saw of the open provisional run (its headers), to tell whether
// another station changed it before the chosen step began.
QString OpenRunStamp(Database &db);

// The whole definitive step on the open provisional run of any kind: the numerator (and
// with one numbering the sale-invoice counter), the numbers of the invoiced rows that
// name an invoice of their own party, the headers, every other provisional number gone.
// activities: the meal-ticket numbers are those of the ticket activities, not the sales.
// Refused (RefusedError) when sale invoices took numbers inside the run's range.
// Returns the summary of what became definitive.
QString MakeOpenRunDefinitive(const InvoiceDatabases &dbs, bool activities,
    const std::function<void()> &aboutToCommit = {}, const QString &expectedStamp = {});

// Every provisional invoice number the invoiced rows carry goes (sales, deposits, ticket
// activities, agreements). Only the open run's headers give such a number a meaning: a run
// starts from none, and a run thrown away or made definitive leaves none behind.
void ClearProvisionalMarks(const InvoiceDatabases &dbs);
// The headers the definitive step makes definitive (every provisional one).
QList<ConfirmedHeader> ProvisionalHeaders(Database &invoices);
// The provisional numbers of the rows of the invoice database (deposits; ticket
// activities with activities) become definitive where they name a header of the list of
// the row's own company; the same for the sales (vouchers and badges always, meal tickets
// without activities) on the main database. Any other provisional number is dropped
// later, never made definitive.
void ConfirmInvoiceDatabaseMarks(
    Database &invoices, const QList<ConfirmedHeader> &headers, bool activities);
void ConfirmSaleMarks(Database &sales, const QList<ConfirmedHeader> &headers, bool activities);
// The provisional numbers of one database only (ClearProvisionalMarks does both).
void ClearSaleProvisionalMarks(Database &sales);
void ClearInvoiceDatabaseProvisionalMarks(Database &invoices);

// What the open provisional run holds, for the operator: "Fatture: 3 per un totale di
// 40,45", or "Nessuna fattura emessa".
QString ProvisionalRunSummary(Database &db);

// The operator's text of a step that failed: what did not happen and, in Italian, why;
// the full cause (statement included) goes to the log.
QString RunFailureText(const QString &step, const QString &text, const std::exception &cause);
[[noreturn]] void ThrowRunFailure(
    const QString &step, const QString &text, const std::exception &cause);

// The template with its first "%F" replaced by the name of the open provisional run
// ("Buoni\Badge", "Ticket", "Convenzioni", else empty): the kind of its first header in
// key order.
QString ProvisionalRunMessage(Database &db, const QString &templ);

// What the invoice listing shows for the open provisional run: its first header's date
// (from and to), no party, its kind, the provisional state, ordered by company name.
struct ProvisionalListingRequest {
    QDate dateFrom;
    QDate dateTo;
    QString kind;
    QString state = QStringLiteral("P");
    bool orderByCompanyName = true;
};
using ProvisionalListingPrinter = std::function<void(const ProvisionalListingRequest &)>;
// Shows the listing of the open provisional run in preview through printer; nothing when
// no provisional invoice exists or no printer is given.
void PrintProvisionalListing(Database &db, const ProvisionalListingPrinter &printer);

// --- The control of a run ---

// A refused start of an invoicing run: the dates, or nothing to invoice.
class EDataFatture : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// What an invoicing run asks and shows the operator: the form wires it to its dialogs,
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

// The inputs of a run's form (the ticket run has no receipt range and no summing mode).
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

enum class InvoiceRunOutcome {
    Invoiced, // a provisional run was written
    MadeDefinitive, // the open provisional run became definitive
    LeftOpen, // the operator chose to leave everything as it is
};

inline const QString InvoiceRunSuccessText = QStringLiteral("Elaborazione terminata con successo");
inline const QString ProvisionalRunTemplateText
    = QStringLiteral("E' presente un'elaborazione provvisoria %F\n\rche verrà cancellata con "
                     "l'attuale elaborazione.");

// The refusals every run makes first: the movements date after the invoice date, then an
// invoice date that is not a date.
void CheckInvoiceRunDates(const ElaboraFattureParams &params);

// What a run does with the open provisional run, the same for every kind of run: after
// the run's own checks, a new run when none is open; with one open, the choice between
// deleting it for a new run and looking at it, then making it definitive; each step all or
// nothing on both databases. What differs between the runs are the steps given here.
class ProvisionalRunControl {
public:
    struct Steps {
        QString kind; // the InvoiceKind the run writes
        QString className; // names the steps in the log
        // Why "Passare a definitiva" is refused when the open run holds no invoice of kind.
        QString otherKindOpenText;
        // The run proper, inside the run's transaction.
        std::function<void(TElaboraFattureUi &)> walk;
        // The run's own clean-up when the open run is deleted, before its numbers go.
        std::function<void()> deleteExtra;
        // The meal-ticket numbers are those of the ticket activities ("ZARP").
        bool activities = false;
        // What the run left out of the period and why, for the operator (empty: nothing),
        // asked after the walk.
        std::function<QString()> leftOut;
        // Called before each commit of the step (tests kill the process there).
        std::function<void()> aboutToCommit;
    };

    ProvisionalRunControl(const InvoiceDatabases &dbs, Steps steps);

    // The start after the run's own checks. Invoiced and MadeDefinitive close the form.
    InvoiceRunOutcome Start(TElaboraFattureUi &ui);
    // The run; deleteOpenRun first throws away the open provisional run of any kind in the
    // same transaction. A failure leaves nothing of the run.
    void Run(TElaboraFattureUi &ui, bool deleteOpenRun);
    // The open provisional run becomes definitive, its numbers with it; with one numbering
    // the sale-invoice counter moves with the invoice counter.
    void MakeDefinitive(TElaboraFattureUi &ui);
    // Throws away the open provisional run of any kind and every provisional number.
    void DeleteProvisionalRun(TElaboraFattureUi &ui);

private:
    void deleteOpenRun(TElaboraFattureUi &ui, RunTransaction &tx);
    void checkStamp() const;
    void done(TElaboraFattureUi &ui, const QString &summary);

    InvoiceDatabases m_dbs;
    Steps m_steps;
    // The open run as Start saw it; none when a step is called on its own.
    std::optional<QString> m_seen;
};
