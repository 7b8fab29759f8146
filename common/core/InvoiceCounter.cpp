/*
 * Hands out sale-invoice numbers, shared with customer invoices where the venue keeps one
 * numbering. TakeSaleInvoiceNumber locks the counter row before reading anything, prefers a number
 * given back, and otherwise steps past the counter and the numerator. ReleaseInvoiceNumbers fills
 * the table of given-back numbers and FreeInvoiceNumbers reads it, both checking candidates
 * against the stored documents through heldNumbers. The checks and the writes are separate
 * statements, so the counter lock has to span them.
 */
#include "InvoiceCounter.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "RowWrite.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <algorithm>

namespace InvoiceCounter {

namespace {

// "(4, 5, 9)": whole numbers only, for a statement's text.
QString inList(const QList<int> &numbers)
{
    QStringList pieces;
    for (int n : numbers)
        pieces << QString::number(n);
    return QLatin1Char('(') + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Adds to the set without clearing it, so heldNumbers can merge several queries into one.
void collect(QSqlQuery &q, QSet<int> &into)
{
    while (q.next())
        into.insert(DbRow(q).integer(QStringLiteral("NUMEROFATTURA")));
}

// The numbers of the list that a document of the year holds: a sale invoice (one not yet
// dated counts), a deposit invoice, a customer invoice (provisional ones only when asked).
QSet<int> heldNumbers(
    Database &sales, Database &invoices, int year, const QList<int> &numbers, bool provisionalToo)
{
    QSet<int> held;
    if (numbers.isEmpty())
        return held;
    const QString list = inList(numbers);
    {
        // An undated sale counts whatever the year asked for. The max keeps the start date valid
        // for a year of 0, which QDate does not have.
        QSqlQuery q = sales.exec(
            QStringLiteral("SELECT NUMEROFATTURA FROM Venditat WHERE TIPODOCUMENTO = 'FA' AND "
                           "NUMEROFATTURA IN %1 AND (DATAEMISSIONEDOC IS NULL OR "
                           "DATAEMISSIONEDOC >= :INIZIO)")
                .arg(list),
            {{QStringLiteral("INIZIO"), QDateTime(QDate(std::max(year, 1), 1, 1), QTime(0, 0))}});
        collect(q, held);
    }
    // Deposit invoices are looked for in both databases, but only once when the two references are
    // the same object.
    QList<Database *> withInvoices {&sales};
    if (&invoices != &sales)
        withInvoices << &invoices;
    for (Database *db : std::as_const(withInvoices)) {
        if (!db->hasTable(QStringLiteral("M_FatturaTVersa")))
            continue;
        QSqlQuery q = db->exec(QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaTVersa WHERE "
                                              "ANNO = :ANNO AND NUMEROFATTURA IN %1")
                                   .arg(list),
            {{QStringLiteral("ANNO"), year}});
        collect(q, held);
    }
    // With provisionalToo false, rows marked 'P' do not hold a number, so a run being thrown away
    // does not block the release of its own numbers.
    if (invoices.hasTable(QStringLiteral("M_FatturaT"))) {
        QSqlQuery q = invoices.exec(
            QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE ANNO = :ANNO AND "
                           "NUMEROFATTURA IN %1%2")
                .arg(list,
                    provisionalToo ? QString() : QStringLiteral(" AND FTTIPOELABORAZIONE <> 'P'")),
            {{QStringLiteral("ANNO"), year}});
        collect(q, held);
    }
    return held;
}

// MAX over an empty table still yields one row, holding null; TakeSaleInvoiceNumber tells by that
// null whether to insert or update.
QVariant lastCounter(Database &sales)
{
    QSqlQuery q = sales.exec(QStringLiteral("SELECT MAX(PROGRESSIVO) AS ULTIMO FROM Tab_numf"));
    return q.next() ? q.value(QStringLiteral("ULTIMO")) : QVariant();
}

void forgetFreeNumbers(Database &sales, int year, const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    sales.exec(QStringLiteral("DELETE FROM %1 WHERE ANNO = :ANNO AND NUMEROFATTURA IN %2")
                   .arg(FreeNumbersTable, inList(numbers)),
        {{QStringLiteral("ANNO"), year}});
}

} // namespace

void LockSaleInvoiceCounter(Database &sales)
{
    // Writing the value back unchanged alters no number but makes the database take its write
    // lock, held until the transaction ends.
    sales.exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = PROGRESSIVO"));
}

bool OneNumbering(Database &sales)
{
    QSqlQuery venue
        = sales.exec(QStringLiteral("SELECT FL_NUM_FATT_UNICO FROM Cliente ORDER BY ID"));
    // Only the first row by ID decides; no row means separate numberings.
    return venue.next()
        && DbRow(venue).text(QStringLiteral("FL_NUM_FATT_UNICO")) == QLatin1String("S");
}

Numerator ReadNumerator(Database &invoices)
{
    Numerator n;
    if (!invoices.hasTable(QStringLiteral("T_numfatture")))
        return n;
    QSqlQuery q = invoices.exec(QStringLiteral(
        "SELECT MAX(ID) AS DEFINITIVO, MAX(IDPROVVISORIO) AS PROVVISORIO, COUNT(*) AS RIGHE "
        "FROM T_numfatture"));
    // The aggregates return a row even for an empty table, so the row count tells whether a
    // numerator exists.
    if (!q.next() || DbRow(q).integer(QStringLiteral("RIGHE")) == 0)
        return n;
    const DbRow row(q);
    n.found = true;
    n.id = row.integer(QStringLiteral("DEFINITIVO"));
    n.provisional = row.integer(QStringLiteral("PROVVISORIO"));
    // The year of the last row, the one the runs use.
    QSqlQuery last = invoices.exec(
        QStringLiteral("SELECT ANNO FROM T_numfatture ORDER BY COALESCE(ID, 0) DESC LIMIT 1"));
    if (last.next())
        n.year = DbRow(last).integer(QStringLiteral("ANNO"));
    return n;
}

int CustomerInvoiceNumbersHeld(Database &sales, Database &invoices)
{
    if (!OneNumbering(sales))
        return 0;
    const Numerator n = ReadNumerator(invoices);
    return std::max(n.id, n.provisional);
}

QList<int> FreeInvoiceNumbers(Database &sales, Database &invoices, int year)
{
    if (!sales.hasTable(FreeNumbersTable))
        return {};
    QList<int> entries;
    {
        QSqlQuery q = sales.exec(QStringLiteral("SELECT NUMEROFATTURA FROM %1 WHERE ANNO = :ANNO "
                                                "ORDER BY NUMEROFATTURA")
                                     .arg(FreeNumbersTable),
            {{QStringLiteral("ANNO"), year}});
        while (q.next())
            entries << DbRow(q).integer(QStringLiteral("NUMEROFATTURA"));
    }
    if (entries.isEmpty())
        return entries;
    // The true makes a number held by a provisional customer invoice count as taken too.
    const QSet<int> held = heldNumbers(sales, invoices, year, entries, true);
    QList<int> stale;
    QList<int> free;
    for (int n : std::as_const(entries))
        (held.contains(n) ? stale : free) << n;
    // This reading method also writes: entries 4, 5, 9 with 5 held leave 4 and 9 both in the table
    // and in the result.
    forgetFreeNumbers(sales, year, stale);
    return free;
}

void ReleaseInvoiceNumbers(Database &sales, Database &invoices, int year, const QList<int> &numbers)
{
    if (numbers.isEmpty() || !OneNumbering(sales) || !sales.hasTable(FreeNumbersTable))
        return;
    // The numbers above the last one issued come again from the counter by themselves.
    const int top = std::max(lastCounter(sales).toInt(), ReadNumerator(invoices).id);
    QList<int> below;
    // With top 12, the list 10, 13, 10, 0 leaves just 10: 13 is above top, the second 10 is a
    // repeat and 0 is no invoice number.
    for (int n : numbers)
        if (n > 0 && n <= top && !below.contains(n))
            below << n;
    const QSet<int> held = heldNumbers(sales, invoices, year, below, false);
    QSet<int> known;
    // An empty list would give "IN ()", which PostgreSQL rejects.
    if (!below.isEmpty()) {
        QSqlQuery q = sales.exec(QStringLiteral("SELECT NUMEROFATTURA FROM %1 WHERE ANNO = :ANNO "
                                                "AND NUMEROFATTURA IN %2")
                                     .arg(FreeNumbersTable, inList(below)),
            {{QStringLiteral("ANNO"), year}});
        collect(q, known);
    }
    // Skipping the known numbers keeps a second release of the same run from storing a number
    // twice.
    for (int n : std::as_const(below))
        if (!held.contains(n) && !known.contains(n))
            RowWrite::insertRow(sales, FreeNumbersTable,
                {{QStringLiteral("ANNO"), year}, {QStringLiteral("NUMEROFATTURA"), n}});
}

int TakeSaleInvoiceNumber(Database &sales, Database *invoicesOrNull)
{
    Database &invoices = invoicesOrNull ? *invoicesOrNull : sales;
    Transaction tx(sales, Transaction::joinCaller);
    // The row first: the customer numbers read next are those of a run that ended.
    LockSaleInvoiceCounter(sales);
    // Null on an empty counter, where toInt gives 0 and the first number is 1.
    const QVariant last = lastCounter(sales);
    int number = last.toInt() + 1;
    if (OneNumbering(sales)) {
        const Numerator n = ReadNumerator(invoices);
        if (n.found) {
            // The entries come in ascending order and already cleared of held ones, so the first
            // is the lowest usable number.
            const QList<int> free = FreeInvoiceNumbers(sales, invoices, n.year);
            if (!free.isEmpty()) {
                // A number a run gave back comes before any later one; the counter
                // stays where it is.
                forgetFreeNumbers(sales, n.year, {free.first()});
                tx.commit();
                return free.first();
            }
        }
        // Counter 40, numerator ID 42 and provisional 45 give 46; without a numerator both its
        // values are 0 and the counter alone decides.
        number = std::max({last.toInt(), n.id, n.provisional}) + 1;
    }
    // The update also matches on the value read, so if no row holds it any more nothing is
    // overwritten and the error leaves before the commit.
    if (last.isNull())
        RowWrite::insertRow(
            sales, QStringLiteral("Tab_numf"), {{QStringLiteral("PROGRESSIVO"), number}});
    else if (!RowWrite::updateRow(sales, QStringLiteral("Tab_numf"),
                 {{QStringLiteral("PROGRESSIVO"), number}},
                 {{QStringLiteral("PROGRESSIVO"), last}}))
        throw DbError(QStringLiteral("Tab_numf: numero %1 cambiato da un'altra postazione")
                          .arg(last.toInt()));
    tx.commit();
    sales.flushTable(QStringLiteral("Tab_numf"));
    return number;
}

} // namespace InvoiceCounter
