#pragma once

#include <QList>
#include <QString>

class Database;

// The sale-invoice counter (Tab_numf, its highest PROGRESSIVO) as every program that
// issues an invoice number from it takes it: the touch sale, the counter sale of the back
// office and the invoice of a customer's deposit.
//
// Two databases take part, often the same one: the sales' database (the main one: Tab_numf,
// Venditat, the deposit invoices and the free numbers below) and the invoices' database
// ([Database] DBName of the back office: M_FatturaT and the customer-invoice numerator
// T_numfatture).
//
// With one numbering of sale and customer invoices (Cliente FL_NUM_FATT_UNICO "S") the
// numerator T_numfatture shares the numbers: its ID (last definitive customer invoice) and
// its IDPROVVISORIO (highest number an open provisional run holds) are numbers taken, and
// the next sale invoice comes after them. The invoicing runs hold the counter row
// (LockSaleInvoiceCounter) from their start to their commit, so a sale invoice waits for a
// run that is writing and then sees the numbers it reserved.
//
// A provisional run thrown away gives its numbers back: those the counter has already
// passed (sale invoices went on past the run) are kept as free numbers of the numerator's
// year (table T_numfattliberi of the sales' database), and the next document of the one
// numbering, a sale invoice, a deposit invoice or a run, takes them before any later
// number. So the year's numbers run without gaps and without repeats.
namespace InvoiceCounter {

inline const QString FreeNumbersTable = QStringLiteral("T_numfattliberi");

// Takes the counter row for the open transaction: another transaction that takes it too
// waits until this one ends (PostgreSQL row lock; SQLite holds the whole file anyway).
void LockSaleInvoiceCounter(Database &sales);

// Cliente.FL_NUM_FATT_UNICO = "S" (the parameter row of the sales' database).
bool OneNumbering(Database &sales);

// The last row of T_numfatture on the invoices' database; found false without one.
struct Numerator {
    bool found = false;
    int id = 0;
    int provisional = 0;
    int year = 0;
};
Numerator ReadNumerator(Database &invoices);

// The highest number customer invoices hold under one numbering (definitive or reserved
// by the open provisional run); 0 with separate numberings.
int CustomerInvoiceNumbersHeld(Database &sales, Database &invoices);

// The free numbers of the year, lowest first, that no document holds (sale invoice,
// deposit invoice, customer invoice of any state); an entry some document holds meanwhile
// is dropped. Call inside the transaction that holds the counter row.
QList<int> FreeInvoiceNumbers(Database &sales, Database &invoices, int year);
// Numbers of a provisional run thrown away: those at or below the last number issued
// (counter or numerator ID) that no issued document holds become free numbers of the year.
// Nothing with separate numberings. Inside the transaction that holds the counter row.
void ReleaseInvoiceNumbers(
    Database &sales, Database &invoices, int year, const QList<int> &numbers);

// The next sale-invoice number inside the caller's transaction of sales (one is begun when
// none is open): under one numbering the lowest free number, else the number after the
// counter and after every number customer invoices hold, stored as the counter's new value.
// 1 on an empty counter. invoices: the invoices' database, the sales' one when null.
int TakeSaleInvoiceNumber(Database &sales, Database *invoices = nullptr);

} // namespace InvoiceCounter
