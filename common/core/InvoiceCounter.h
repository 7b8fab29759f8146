#pragma once

class Database;

// The sale-invoice counter (Tab_numf, its highest PROGRESSIVO) as every program that
// issues an invoice number from it takes it: the touch sale, the counter sale of the back
// office and the invoice of a customer's deposit.
//
// With one numbering of sale and customer invoices (Cliente FL_NUM_FATT_UNICO "S") the
// customer-invoice numerator T_numfatture shares the numbers: its ID (last definitive
// customer invoice) and its IDPROVVISORIO (highest number an open provisional run holds)
// are numbers taken, and the next sale invoice comes after them. The invoicing runs hold
// the counter row (LockSaleInvoiceCounter) from their start to their commit, so a sale
// invoice waits for a run that is writing and then sees the numbers it reserved.
namespace InvoiceCounter {

// Takes the counter row for the open transaction: another transaction that takes it too
// waits until this one ends (PostgreSQL row lock; SQLite holds the whole file anyway).
void LockSaleInvoiceCounter(Database &db);

// The highest number customer invoices hold under one numbering (definitive or reserved
// by the open provisional run); 0 with separate numberings.
int CustomerInvoiceNumbersHeld(Database &db);

// The next sale-invoice number, stored as the counter's new value, inside the caller's
// transaction (one is begun when none is open): after the counter and, under one
// numbering, after every number customer invoices hold. 1 on an empty counter.
int TakeSaleInvoiceNumber(Database &db);

} // namespace InvoiceCounter
