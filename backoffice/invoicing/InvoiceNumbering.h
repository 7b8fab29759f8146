#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

class Database;
class Table;
class QVariant;

// The numbering of customer invoices. Numbers come from the last row of the numerator
// T_numfatture: ID is the last definitive number, IDPROVVISORIO the highest number of the
// open provisional run, ANNO the year written into new invoices. A provisional run takes
// numbers in memory from ID + 1 upward and stores only the highest in IDPROVVISORIO; ID
// moves when the run is made definitive.

// Run states of an invoice header (M_FatturaT.FTTIPOELABORAZIONE).
inline constexpr char ProvisionalRun = 'P';
inline constexpr char DefinitiveRun = 'D';

// Opens the numerator table ordered by ID, so that its last row is the current one.
void OpenNumerator(Table &numerator);

// The last row gets ID 0 when it has none and ANNO the current year when it has none; an
// empty table gets such a row. Called before any number is taken.
void EnsureNumeratorRow(Table &numerator);

// The next invoice number. Mode 'P' with a number in hand: that number + 1, nothing
// stored. Otherwise the numerator's ID + 1 (mode 'D' also stores it as the new ID).
int NextInvoiceNumber(int number, char mode, Table &numerator);
// The same for a run that takes the free numbers of one numbering first (ascending, from
// InvoiceCounter::FreeInvoiceNumbers): the lowest free number after the one in hand when
// there is one, else the number after the one in hand or after the numerator's ID,
// whichever is higher.
int NextInvoiceNumber(int number, char mode, Table &numerator, const QList<int> &freeNumbers);

// The highest sale-invoice number (Tab_numf.PROGRESSIVO); 0 when there is none.
int SaleInvoiceCounter(Database &db);
// Raises the numerator's ID to the sale-invoice counter when lower, so that customer
// invoices continue the sale invoices' numbering.
void AlignNumeratorWithSaleInvoices(Table &numerator, Database &db);

// Cliente.FL_NUM_FATT_UNICO = "S": sale invoices and customer invoices share one numbering.
bool UnifiedNumbering(Database &db);
// With one numbering, false when sale invoices took numbers the open provisional run
// reserved (ID < Tab_numf.PROGRESSIVO <= IDPROVVISORIO, or a sale or deposit invoice of
// the numerator's year numbered as one of the run's invoices): its invoices can no longer
// take their numbers. True otherwise. The run's invoices are read where the numerator is.
bool NumeratorsConsistent(Table &numerator, Database &salesDb, bool unified);
// What the operator reads when they are not.
extern const QString InconsistentNumeratorsText;
// The definitive step's number: the numerator's ID takes the run's IDPROVVISORIO (never
// going back). Returns the new ID.
int ConfirmNumerator(Table &numerator);
// With one numbering: the sale-invoice counter is raised to the last customer invoice, so
// that the next sale invoice comes after it.
void RaiseSaleInvoiceCounter(Database &salesDb, int id);

// The number of the provisional header of that kind, date and party, the lowest one when
// several; 0 when there is none.
int FindProvisionalInvoice(Database &db, const QString &kind, const QDate &date, int party);

// Last row: edit (insert when the table is empty), field := value, post.
void SetLastRowField(Table &table, const QString &field, const QVariant &value);
// IDPROVVISORIO := 0 on the numerator (a provisional run thrown away).
void ClearProvisionalNumber(Table &numerator);

// The numbering state of one run: which invoice the party of the moment writes into.
// Each time the run meets a party other than the last one it asks startParty: the next
// number is taken; when a provisional invoice of the same kind, date and party exists the
// run goes on in it, remembering the number it had just taken; when none exists and a
// remembered number is at or above the new one, the remembered number is taken instead,
// so that numbers stay contiguous after going back to an earlier invoice.
class InvoiceNumberTrack {
public:
    // True when an earlier provisional invoice of the party is continued.
    bool startParty(
        Database &db, Table &numerator, const QString &kind, const QDate &date, int party);
    // The same when the caller knows the party's provisional invoice (found, 0 for none),
    // as a run does for the invoices it wrote itself.
    bool startParty(Table &numerator, int party, int found);
    // The free numbers of one numbering the run takes first, lowest first.
    void setFreeNumbers(QList<int> numbers) { m_free = std::move(numbers); }

    int number() const { return m_number; }
    int lastParty() const { return m_lastParty; }
    void setLastParty(int party) { m_lastParty = party; }
    // Highest number handed out by this run (0 before the first).
    int highestNumber() const { return m_highestUsed; }
    // Lowest number handed out by this run (0 before the first).
    int lowestNumber() const { return m_lowestUsed; }
    void reset() { *this = InvoiceNumberTrack(); }

private:
    int m_number = 0;
    int m_lastParty = 0;
    int m_highestAllocated = 0;
    int m_highestUsed = 0;
    int m_lowestUsed = 0;
    QList<int> m_free;
};
