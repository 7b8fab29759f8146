#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class Database;
class Table;

// Writers of the invoice tables M_FatturaT (headers) and M_FatturaD (lines), the look-ups
// they need, and the marks that tie invoiced sales, deposits and ticket activities to
// their invoice. Every amount is stored through RoundToCents. Failed writes raise DbError.

// --- Look-ups (0 when the row is missing) ---

// IVA (the VAT code) or SCONTO of the party: table is "Tab_cli" or "Tab_tick".
double GetVatCodeOf(Database &db, const QString &table, int id);
double GetDiscountOf(Database &db, const QString &table, int id);
// The rate in percent of a VAT code (T_iva.IVA).
double GetVatRate(Database &db, int code);

// --- Headers and lines ---

// Why a writer refused: the number is held by an invoice of another party, kind or state.
QString NumberHeldText(int number, int year);

// A header of M_FatturaT as a run writes it.
struct InvoiceHeader {
    int year = 0;
    int number = 0;
    int party = 0; // CLIENTE
    QDate date; // DATAOPERAZIONE
    double vatCode = 0; // IVA1
    double discount = 0; // SCONTO
    char mode = 'P'; // FTTIPOELABORAZIONE
    QString kind; // FT_TIPOSTAMPA
};
// Adds amount (rounded to cents) to the header's LORDOIVA1; a missing header is written
// with the amount, unprinted (FT_STAMPA "N"). True when the header was new.
bool AddToInvoiceHeader(Database &db, const InvoiceHeader &header, double amount);

// A line of M_FatturaD.
struct InvoiceLine {
    int year = 0;
    int number = 0;
    int line = 0; // NR_RIGA
    int party = 0;
    QDate date; // DATAOPERAZIONE
    QVariant receipt; // NR_RICEVUTA
    QVariant receiptDate; // DATARICEVUTA
    double amount = 0; // IMPORTO
    double vatCode = 0; // IVA
    QVariant badge; // CODICEBADGE
    QVariant sale; // NUMEROPERAZIONE: empty on summing lines
    QVariant quantity; // QUANTITA
    QVariant faceValue; // NR_RICEVUTAEURO
    QVariant amountEuro; // IMPORTOEURO
};
void InsertInvoiceLine(Database &db, const InvoiceLine &line);
// The same for many lines, a few dozen rows a statement.
void InsertInvoiceLines(Database &db, const QList<InvoiceLine> &lines);
// The highest NR_RIGA of the invoice (of its lines of that party when party is not 0).
int LastInvoiceLine(Database &db, int year, int number, int party = 0);

// --- Marks on the invoiced rows (nothing when the keyed row is missing) ---

// field: one of the invoice-number fields of Venditat (NR_FATTURABUONO[PRO],
// NR_FATTURABADGE[PRO], NR_FATTURATICKET1..4[PRO]); any other name is refused.
void MarkSaleInvoice(
    Database &db, int progressivo, int frazionamento, const QString &field, int number);
// field: NR_FATTURATICKET1..4[PRO] or NR_FATTURADITTE of Versamenti.
void MarkDepositInvoice(
    Database &db, int idCliente, const QDateTime &inserted, const QString &field, int number);
// The seven-field key of a meal-ticket activity row (ATTTICKET).
struct TicketActivityKey {
    int anno = 0, mese = 0, giorno = 0, locale = 0, centroDiCosto = 0, cassa = 0, ditta = 0;
};
// field: NR_FATTURADITTE or NR_FATTURADITTEPROVV.
void MarkTicketActivityInvoice(
    Database &db, const TicketActivityKey &key, const QString &field, int number);

// Every cost centre's ticket (or agreement) invoice totals := 0.
void ClearTicketInvoiceTotals(Database &db);
void ClearAgreementInvoiceTotals(Database &db);
// Cliente.DT_FATTURATICKETFINOAL of the parameter row := date.
void SetTicketsInvoicedUntil(Database &db, const QDate &date);

// --- Ticket invoices: one line per face value, counts and amounts summed ---

// What the library keeps between the calls of one ticket run (ResetTicketLineState at
// its start).
struct TicketInvoiceState {
    int number = 0; // invoice being written
    int lastHandled = 0; // number of the invoice handled last
    int continued = 0; // number of the invoice being continued
    int line = 0; // current line number
    int lastCompany = 0; // company of the last header written
    int highestAllocated = 0; // highest number taken before going back to an earlier invoice
    bool faceValueFound = false; // a line with the same face value exists
};
void ResetTicketLineState(TicketInvoiceState &state);
// When number is the one handled last it becomes the continued number, else the one
// handled last.
void TrackInvoiceNumber(TicketInvoiceState &state, int number);
// Positions the state on the line of the invoice whose face value (to the cent) is
// faceValue; none: on its last line (0 when it has none), the found flag cleared.
// Clauses whose value is 0 are left out of the search.
void FindTicketLineByFaceValue(
    TicketInvoiceState &state, Database &db, int number, int company, int year, double faceValue);
// The line the next ticket line goes to: the found line, else the one after the last.
int NextTicketLineNumber(TicketInvoiceState &state);

struct TicketInvoiceRun {
    Table *numerator = nullptr; // T_numfatture, opened by OpenNumerator
    Database *salesDb = nullptr; // where Tab_numf is; the invoices' database when null
    QString companyTable = QStringLiteral("Tab_tick");
    bool align = false; // keep up with the sale invoices' numbering
    QList<int> freeNumbers; // of one numbering, taken first (lowest first)
    int year = 0;
    QDate invoiceDate;
    QString kind = QStringLiteral("T");
    char mode = 'P';
};
// Adds face value x count to the invoice of the company (a new number when the company
// changes, or the company's earlier provisional invoice of the date); returns the number.
int AddTicketInvoiceAmount(TicketInvoiceState &state, Database &db, const TicketInvoiceRun &run,
    double faceValue, int count, int company);
// Adds the count and amount to the line of that face value of the current invoice, or
// writes a new line. sale and saleDate: empty when the source has none.
void AddTicketInvoiceLine(TicketInvoiceState &state, Database &db, const TicketInvoiceRun &run,
    double faceValue, int count, int company, const QVariant &sale = {},
    const QVariant &saleDate = {});
