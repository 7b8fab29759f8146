/*
 * Hands out invoice numbers from the numerator's last row, where ID is the last definitive number
 * and IDPROVVISORIO the last provisional one. A provisional run reads ID and counts on in memory,
 * reusing free numbers; confirming then lifts ID to the provisional number. Sale invoices have
 * their own counter in Tab_numf, and the align, check and raise functions keep the two from
 * handing out the same number. The numerator is reread before each decision, and last() finds the
 * right row only if the table is in ID order.
 */
#include "InvoiceNumbering.h"

#include "Database.h"
#include "EditScope.h"
#include "InvoiceCounter.h"
#include "Query.h"
#include "SystemClock.h"
#include "Table.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {
const QString kId = QStringLiteral("ID");
const QString kAnno = QStringLiteral("ANNO");
const QString kProvv = QStringLiteral("IDPROVVISORIO");

// A closed table is opened in ID order; an open one is only reread and keeps its own order, so
// callers should have opened it with OpenNumerator.
void refreshed(Table &numerator)
{
    if (!numerator.active())
        OpenNumerator(numerator);
    else
        numerator.refresh();
}
} // namespace

// Ordering by ID makes last() land on the highest number.
void OpenNumerator(Table &numerator)
{
    numerator.close();
    numerator.setIndexFieldNames(kId);
    numerator.open();
}

// Fills in only what is missing, so calling it again changes neither a number nor a year already
// there.
void EnsureNumeratorRow(Table &numerator)
{
    refreshed(numerator);
    EditScope scope(numerator);
    if (!numerator.isEmpty()) {
        numerator.last();
        numerator.edit();
        if (numerator.value(kId).isNull())
            numerator.setValue(kId, 0);
    } else {
        numerator.append();
        numerator.setValue(kId, 0);
    }
    if (numerator.value(kAnno).isNull())
        numerator.setValue(kAnno, SystemClock::today().year());
    numerator.post();
}

int NextInvoiceNumber(int number, char mode, Table &numerator)
{
    // Within a provisional run the number in hand is enough: 41 gives 42 and the table is not
    // touched. Only a run starting from 0 reads the numerator.
    if (number != 0 && mode == ProvisionalRun)
        return number + 1;
    refreshed(numerator);
    if (numerator.isEmpty()) {
        // An empty numerator gives 0: the runs make its row first.
        if (mode == DefinitiveRun)
            EnsureNumeratorRow(numerator);
        return 0;
    }
    numerator.last();
    const int next = numerator.value(kId).toInt() + 1;
    // Only a definitive number is stored; with any other mode the next call starting from 0 gets
    // the same number again.
    if (mode == DefinitiveRun) {
        EditScope scope(numerator);
        numerator.edit();
        numerator.setValue(kId, next);
        numerator.post();
    }
    return next;
}

// Returns the first free number between the one in hand and the plain successor, so the list must
// be ascending. With ID 10 and 4 and 7 free, a run from 0 gets 4, 7, 11 and 12.
int NextInvoiceNumber(int number, char mode, Table &numerator, const QList<int> &freeNumbers)
{
    if (mode != ProvisionalRun || freeNumbers.isEmpty())
        return NextInvoiceNumber(number, mode, numerator);
    int plain = number + 1;
    if (number == 0) {
        plain = NextInvoiceNumber(0, mode, numerator);
    } else {
        // A free number in hand may lie below the numerator, which the run raised to the
        // sale invoices: past the free numbers the run goes on after the numerator.
        refreshed(numerator);
        if (!numerator.isEmpty()) {
            numerator.last();
            // With 4 in hand and ID 10 this gives max(5, 11) = 11; number + 1 alone would hand out
            // 5, which may be taken.
            plain = std::max(plain, numerator.value(kId).toInt() + 1);
        }
    }
    for (int free : freeNumbers)
        if (free > number && free < plain)
            return free;
    return plain;
}

int SaleInvoiceCounter(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT MAX(PROGRESSIVO) AS ULTIMO FROM Tab_numf"));
    q.open();
    // MAX over an empty table yields one row holding null, which reads as 0.
    return q.value(QStringLiteral("ULTIMO")).toInt();
}

void AlignNumeratorWithSaleInvoices(Table &numerator, Database &db)
{
    const int counter = SaleInvoiceCounter(db);
    refreshed(numerator);
    if (numerator.isEmpty())
        return;
    numerator.last();
    // Raises but does not lower: ID 10 with the counter at 14 becomes 14, so the next invoice is
    // 15.
    if (numerator.value(kId).toInt() < counter) {
        EditScope scope(numerator);
        numerator.edit();
        numerator.setValue(kId, counter);
        numerator.post();
    }
}

bool UnifiedNumbering(Database &db)
{
    return InvoiceCounter::OneNumbering(db);
}

const QString InconsistentNumeratorsText = QStringLiteral(
    "Errore: verificare numeratori fattura, potrebbe essere necessario rielaborare");

// Tells whether the provisional numbers can still be confirmed without meeting a sale or deposit
// invoice. With separate numberings or an empty numerator there is nothing to compare.
bool NumeratorsConsistent(Table &numerator, Database &salesDb, bool unified)
{
    if (!unified)
        return true;
    refreshed(numerator);
    if (numerator.isEmpty())
        return true;
    numerator.last();
    const int id = numerator.value(kId).toInt();
    const int provisional = numerator.value(kProvv).toInt();
    const int sales = SaleInvoiceCounter(salesDb);
    // With ID 10, provisional 15 and the sales at 12, numbers 11 and 12 were taken during the run.
    // With the sales at 16 this test passes, and the rows below must decide.
    if (id < sales && sales <= provisional)
        return false;
    // The counter alone does not tell every case: a sale or deposit invoice may hold a
    // number of the run while the counter went past it, and a run that took free numbers
    // back holds numbers below the numerator. Those of the numerator's year.
    Database &invoices = *numerator.database();
    const int year = numerator.value(kAnno).toInt();
    QStringList numbers;
    {
        QSqlQuery q = invoices.exec(
            QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                           "AND ANNO = :ANNO"),
            {{QStringLiteral("ANNO"), year}});
        while (q.next())
            numbers << QString::number(q.value(QStringLiteral("NUMEROFATTURA")).toInt());
    }
    // Besides saving the queries, this avoids an empty IN list, which is not valid SQL.
    if (numbers.isEmpty())
        return true;
    const QString list = QLatin1Char('(') + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
    // QDate has no year 0, which is what a null ANNO reads as; year 1 keeps the bound a valid
    // date.
    const QVariantMap range {{QStringLiteral("INIZIO"), QDate(year > 0 ? year : 1, 1, 1)},
        {QStringLiteral("ANNO"), year}};
    // A sale invoice without an issue date counts as holding its number, since its year cannot be
    // told.
    QSqlQuery q = salesDb.exec(
        QStringLiteral("SELECT 1 AS PRESA FROM Venditat WHERE TIPODOCUMENTO = 'FA' AND "
                       "NUMEROFATTURA IN %1 AND (DATAEMISSIONEDOC IS NULL OR DATAEMISSIONEDOC >= "
                       ":INIZIO) LIMIT 1")
            .arg(list),
        range);
    if (q.next())
        return false;
    // The deposit invoices are looked for in both databases, and one without the table is passed
    // over.
    for (Database *db : {&salesDb, &invoices}) {
        if (!db->hasTable(QStringLiteral("M_FatturaTVersa")))
            continue;
        QSqlQuery d = db->exec(QStringLiteral("SELECT 1 AS PRESA FROM M_FatturaTVersa WHERE "
                                              "NUMEROFATTURA IN %1 AND ANNO >= :ANNO LIMIT 1")
                                   .arg(list),
            range);
        if (d.next())
            return false;
    }
    return true;
}

// Returns the number now in force: ID 10 and provisional 15 store and return 15, while ID 18 stays
// 18. IDPROVVISORIO is left as it was, for ClearProvisionalNumber to reset.
int ConfirmNumerator(Table &numerator)
{
    refreshed(numerator);
    if (numerator.isEmpty())
        return 0;
    numerator.last();
    int id = numerator.value(kId).toInt();
    const int provisional = numerator.value(kProvv).toInt();
    // The definitive number never goes back: a numerator aligned with the sale invoices
    // after the run keeps its number.
    if (provisional > id) {
        id = provisional;
        SetLastRowField(numerator, kId, id);
    }
    return id;
}

void RaiseSaleInvoiceCounter(Database &salesDb, int id)
{
    if (SaleInvoiceCounter(salesDb) >= id)
        return;
    QSqlQuery last = salesDb.exec(QStringLiteral("SELECT COUNT(*) AS N FROM Tab_numf"));
    // An UPDATE on an empty Tab_numf would change nothing, so the first counter has to be
    // inserted.
    if (last.next() && last.value(QStringLiteral("N")).toInt() > 0)
        salesDb.exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = :ID WHERE "
                                    "PROGRESSIVO = (SELECT MAX(PROGRESSIVO) FROM Tab_numf)"),
            {{QStringLiteral("ID"), id}});
    else
        salesDb.exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (:ID)"),
            {{QStringLiteral("ID"), id}});
    salesDb.flushTable(QStringLiteral("Tab_numf"));
}

int FindProvisionalInvoice(Database &db, const QString &kind, const QDate &date, int party)
{
    Database::Statement q
        = db.execCached(QStringLiteral("SELECT MIN(NUMEROFATTURA) AS NUMERO FROM M_FatturaT "
                                       "WHERE FTTIPOELABORAZIONE = 'P' AND FT_TIPOSTAMPA = :KIND "
                                       "AND DATAOPERAZIONE = :DATA AND CLIENTE = :CLIENTE"),
            {{QStringLiteral("KIND"), kind}, {QStringLiteral("DATA"), date},
                {QStringLiteral("CLIENTE"), party}});
    // MIN without matches also returns a row, holding null, so 0 means no provisional invoice;
    // among several the lowest number wins.
    return q->next() ? q->value(QStringLiteral("NUMERO")).toInt() : 0;
}

// Writes to the last row in the table's current order, so the caller chooses the order beforehand;
// an empty table gets a new row with this field.
void SetLastRowField(Table &table, const QString &field, const QVariant &value)
{
    if (!table.active())
        table.open();
    else
        table.refresh();
    EditScope scope(table);
    if (!table.isEmpty()) {
        table.last();
        table.edit();
    } else {
        table.append();
    }
    table.setValue(field, value);
    table.post();
}

void ClearProvisionalNumber(Table &numerator)
{
    refreshed(numerator);
    if (numerator.isEmpty())
        return;
    numerator.last();
    EditScope scope(numerator);
    numerator.edit();
    numerator.setValue(kProvv, 0);
    numerator.post();
}

bool InvoiceNumberTrack::startParty(
    Database &db, Table &numerator, const QString &kind, const QDate &date, int party)
{
    return startParty(numerator, party, FindProvisionalInvoice(db, kind, date, party));
}

// Gives a party its number and returns true when it continues an invoice already found. With ID 10
// and no free numbers, a first party gets 11. A second, found on 5, takes 5 while its 12 is set
// aside. A third would get 6 but is given the 12, and a fourth 13.
bool InvoiceNumberTrack::startParty(Table &numerator, int party, int found)
{
    m_lastParty = party;
    m_number = NextInvoiceNumber(m_number, ProvisionalRun, numerator, m_free);
    bool continued = false;
    if (found != 0) {
        // Keeps the highest number set aside, so several found invoices in a row do not lose it.
        m_highestAllocated = std::max(m_highestAllocated, m_number);
        m_number = found;
        continued = true;
    } else if (m_highestAllocated != 0 && m_highestAllocated >= m_number) {
        m_number = m_highestAllocated;
    }
    m_highestUsed = std::max(m_highestUsed, m_number);
    // Zero means no number used yet, so it must not take part in the minimum.
    m_lowestUsed = m_lowestUsed == 0 ? m_number : std::min(m_lowestUsed, m_number);
    return continued;
}
