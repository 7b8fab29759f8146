#pragma once

class Dataset;
class Table;

// The keys of the invoice tables (headers keyed ANNO;NUMEROFATTURA, lines keyed
// ANNO;NUMEROFATTURA;NR_RIGA) and the rounding of the amounts they store.

// NUMEROFATTURA := number, ANNO := year; used between setKey and gotoKey of a header table.
void SetInvoiceKey(Dataset &table, int number, int year);
// NUMEROFATTURA, ANNO and NR_RIGA; used between setKey and gotoKey of a line table.
void SetInvoiceLineKey(Dataset &table, int number, int year, int line);

// CLIENTE and NR_REGISTROIVA of the ticket turnover table M_TicketRegistro.
void SetTicketRegisterKey(Dataset &table, int company, int vatRegister);

// The invoice tables grow with the business: these reopen the table on the rows of one
// key only and position on it (true when found).
[[nodiscard]] bool FindInvoice(Table &header, int number, int year);
[[nodiscard]] bool FindInvoiceLine(Table &lines, int number, int year, int line);

// An amount as stored: two decimals, a half going away from zero.
double RoundToCents(double value);
// A whole number, a half going away from zero.
int RoundToWhole(double value);
