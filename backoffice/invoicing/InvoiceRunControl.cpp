/*
 * Drives a customer-invoice run over two databases, the invoices' and the sales', and carries it
 * from provisional to definitive or back to nothing. ProvisionalRunControl asks the operator what
 * to do with an open run, then runs, deletes or confirms it inside a RunTransaction. That class
 * takes the invoicing lock and, when the databases differ, commits invoices first and sales
 * second, with a note kept in the invoice database in between. FinishHalfDoneStep reads that note,
 * so it has to be called before a new RunTransaction begins. The functions at the top parse party
 * lists and answer the questions put before a run.
 */
#include "InvoiceRunControl.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "InvoiceCounter.h"
#include "InvoiceNumbering.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPair>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace {
// A check of a run that cannot read says "nothing found" and the run goes on, which then
// meets the same failure where it writes; the cause goes to the log here.
void checkNotRead(const char *check, const DbError &e)
{
    qWarning("Fatturazione: controllo %s non eseguito: %s", check, e.what());
}

// Accepts the ASCII digits alone. QChar::isDigit also accepts the digits of other scripts, which
// the list parsing does not want at the edges.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A DbError from the statement passes through to the caller, which decides whether a failed read
// counts as an answer or stops the step.
bool hasRow(Database &db, const QString &sql, const QVariantMap &params = {})
{
    Database::Statement q = db.execCached(sql, params);
    return q->next();
}
} // namespace

// Cuts everything before the first digit and after the last one, then keeps the pieces between
// commas that read as an int. "(12, 7,x,5)" becomes "12, 7,x,5" and gives 12, 7, 5. A piece that
// is not a number or does not fit an int is dropped without notice, and duplicates stay in.
QList<int> ParseIdList(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype from = 0;
    qsizetype to = t.size();
    while (from < to && !isDigit(t.at(from)))
        ++from;
    while (to > from && !isDigit(t.at(to - 1)))
        --to;
    QList<int> ids;
    if (from >= to)
        return ids;
    for (const QString &piece : t.mid(from, to - from).split(QLatin1Char(','))) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        if (ok)
            ids.append(n);
    }
    return ids;
}

// Rewrites the caller's text in place: "12 ,7" becomes "(12,7)", which is also returned. When no
// number is found the result is a null string and the text stays as the caller had it.
QString NormalizeIdList(QString &text)
{
    const QList<int> ids = ParseIdList(text);
    if (ids.isEmpty())
        return QString();
    QStringList pieces;
    for (int id : ids)
        pieces << QString::number(id);
    text = QLatin1Char('(') + pieces.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}

// Compares text, not values, so the list must come without parentheses or leading zeros: in
// "(12,7)" the pieces are "(12" and "7)", and neither equals its number.
bool IdListContains(const QString &list, int number)
{
    const QString wanted = QString::number(number);
    for (const QString &piece : list.split(QLatin1Char(','))) {
        if (piece.trimmed() == wanted)
            return true;
    }
    return false;
}

// An empty list selects whoever is asked about, even when exclusion is set. Otherwise membership
// and exclusion must differ: with the list 12, 7, party 7 is selected as an inclusion and refused
// as an exclusion, and party 9 the other way round.
bool IdListSelects(const QList<int> &ids, bool exclusion, int party)
{
    if (ids.isEmpty())
        return true;
    return ids.contains(party) != exclusion;
}

// The text starts with a blank so that it can follow a column name directly: 12 and 7 give " IN
// (12,7)". An empty list would give "IN ()", so the caller has to deal with that case first, as
// CountDefinitiveInvoices does.
QString IdListCondition(const QList<int> &ids, bool exclusion)
{
    QStringList pieces;
    for (int id : ids)
        pieces << QString::number(id);
    return (exclusion ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
        + pieces.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The query is closed before it changes database and closed again after a failure, so a false
// result leaves it closed while true leaves it open on the invoice database.
bool OpenOnInvoiceDatabase(Query &query, Database *invoiceDb)
{
    try {
        query.close();
        query.setDatabase(invoiceDb);
        query.open();
        return true;
    } catch (const DbError &e) {
        checkNotRead("OpenOnInvoiceDatabase", e);
        query.close();
        return false;
    }
}

// Closing first forces the statement to run again instead of answering from rows read earlier.
// After a successful read the query stays open, even when it has no rows.
bool QueryHasRows(Query &query)
{
    try {
        query.close();
        query.open();
        return !query.isEmpty();
    } catch (const DbError &e) {
        checkNotRead("QueryHasRows", e);
        query.close();
        return false;
    }
}

// An empty kind asks for a provisional header of whatever kind. Unlike the checks below, a failed
// read is not swallowed here: the answer decides whether an open run gets overwritten, so the
// DbError goes to the caller.
bool HasProvisionalInvoicesOfKind(Database &db, const QString &kind)
{
    if (kind.isEmpty())
        return hasRow(db,
            QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                           "LIMIT 1"));
    return hasRow(db,
        QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                       "AND FT_TIPOSTAMPA = :FT_TIPOSTAMPA LIMIT 1"),
        {{QStringLiteral("FT_TIPOSTAMPA"), kind}});
}

// Counts the definitive invoices of the same kind and date that the listed parties already have.
// Without a list of included parties there is nobody in particular to ask about, so the answer is
// 0 with no query; a failed read gives 0 too.
int CountDefinitiveInvoices(Database &db, const QString &kind, const QString &list, bool exclusion,
    const QDate &invoiceDate)
{
    const QList<int> ids = ParseIdList(list);
    if (ids.isEmpty() || exclusion)
        return 0;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTE FROM M_FatturaT "
                                             "WHERE FTTIPOELABORAZIONE = 'D' "
                                             "AND FT_TIPOSTAMPA = :KIND AND DATAOPERAZIONE = :DATA "
                                             "AND CLIENTE")
                + IdListCondition(ids, false),
            {{QStringLiteral("KIND"), kind}, {QStringLiteral("DATA"), invoiceDate}});
        return q.next() ? q.value(QStringLiteral("QUANTE")).toInt() : 0;
    } catch (const DbError &e) {
        checkNotRead("CountDefinitiveInvoices", e);
        return 0;
    }
}

// A ticket slot is still open when it names a company but has no definitive number; a provisional
// number in the PRO field does not close it. A failed read answers false, the same as tickets
// still to be invoiced.
bool NoSaleTicketsLeft(Database &db, const QDate &movementsDate)
{
    try {
        // DATAEMISSIONEDOC is compared as a date with a time, so the bound is the midnight that
        // ends the day: for movements up to 31 March it is 1 April 00:00, which takes in a sale
        // made at 18:30 on the 31st.
        return !hasRow(db,
            QStringLiteral("SELECT PROGRESSIVO FROM Venditat "
                           "WHERE (NUMERORICEVUTA <> 0 OR TIPODOCUMENTO = 'SC') "
                           "AND ((DITTATICKET1 <> 0 AND NR_FATTURATICKET1 IS NULL) "
                           "OR (DITTATICKET2 <> 0 AND NR_FATTURATICKET2 IS NULL) "
                           "OR (DITTATICKET3 <> 0 AND NR_FATTURATICKET3 IS NULL) "
                           "OR (DITTATICKET4 <> 0 AND NR_FATTURATICKET4 IS NULL)) "
                           "AND IMPTICKET <> 0 AND DATAEMISSIONEDOC <= :DATAEMISSIONEDOC LIMIT 1"),
            {{QStringLiteral("DATAEMISSIONEDOC"),
                QDateTime(movementsDate.addDays(1), QTime(0, 0))}});
    } catch (const DbError &e) {
        checkNotRead("NoSaleTicketsLeft", e);
        return false;
    }
}

// ATTTICKET keeps its date in three columns, so the comparison goes year, then month, then day.
// For 15/3/2024 it matches an earlier year, or 2024 with a month below 3, or March 2024 with a day
// up to 15. A failed read answers false, as if tickets were left.
bool NoActivityTicketsLeft(Database &db, const QDate &movementsDate)
{
    try {
        return !hasRow(db,
            QStringLiteral("SELECT ANNO FROM ATTTICKET WHERE NR_FATTURADITTE IS NULL "
                           "AND (ANNO < :ANNO OR (ANNO = :ANNO AND MESE < :MESE) "
                           "OR (ANNO = :ANNO AND MESE = :MESE AND GIORNO <= :GIORNO)) LIMIT 1"),
            {{QStringLiteral("ANNO"), movementsDate.year()},
                {QStringLiteral("MESE"), movementsDate.month()},
                {QStringLiteral("GIORNO"), movementsDate.day()}});
    } catch (const DbError &e) {
        checkNotRead("NoActivityTicketsLeft", e);
        return false;
    }
}

// Opens no transaction, so the caller has to hold one: otherwise a failure halfway would leave
// some invoices deleted and others not. The status callback may be empty.
void DeleteProvisionalInvoices(
    Database &db, const QString &statusText, const std::function<void(QString)> &status)
{
    if (status)
        status(statusText);
    Query list(&db);
    list.setSql(QStringLiteral("SELECT CLIENTE, DATAOPERAZIONE, NUMEROFATTURA, ANNO "
                               "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'"));
    list.open();
    for (list.first(); !list.eof(); list.next()) {
        const QVariantMap key {
            {QStringLiteral("NUMEROFATTURA"), list.value(QStringLiteral("NUMEROFATTURA"))},
            {QStringLiteral("DATAOPERAZIONE"), list.value(QStringLiteral("DATAOPERAZIONE"))},
            {QStringLiteral("ANNO"), list.value(QStringLiteral("ANNO"))},
        };
        // The detail rows go before their header, because the header's key is what finds them; a
        // failure between the two statements must not leave rows without a header.
        db.exec(QStringLiteral("DELETE FROM M_FatturaD WHERE NUMEROFATTURA = :NUMEROFATTURA "
                               "AND DATAOPERAZIONE = :DATAOPERAZIONE AND ANNO = :ANNO"),
            key);
        db.exec(QStringLiteral("DELETE FROM M_FatturaT WHERE NUMEROFATTURA = :NUMEROFATTURA "
                               "AND DATAOPERAZIONE = :DATAOPERAZIONE AND ANNO = :ANNO"),
            key);
    }
}

namespace {
// The table of the note, kept in the invoice database. It is written in the same transaction as
// the invoices and emptied after the sales have committed, so rows found in it later mean that a
// step stopped between those commits.
const QString kNote = QStringLiteral("FATTURE_IN_CORSO");
// The steps a note names.
const QString kNoteProvisional = QStringLiteral("P"); // a run or a deletion
const QString kNoteDefinitive = QStringLiteral("D"); // a definitive step

void ensureNoteTable(Database &db)
{
    if (db.hasTable(kNote))
        return;
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, PASSO "
                           "VARCHAR(1) NOT NULL, NUMEROFATTURA INTEGER, CLIENTE INTEGER, "
                           "FT_TIPOSTAMPA VARCHAR(1), NUMERATORE INTEGER, ATTIVITA INTEGER)")
                .arg(kNote));
    // hasTable answers from a cached schema; without this it could go on saying that the table
    // just created does not exist.
    db.invalidateSchemaCache();
}

// A database made before the table of free numbers existed gets it, as the catalogue has it.
void ensureFreeNumbersTable(Database &sales)
{
    if (sales.hasTable(InvoiceCounter::FreeNumbersTable))
        return;
    sales.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ANNO INTEGER NOT NULL, "
                              "NUMEROFATTURA INTEGER NOT NULL, PRIMARY KEY (ANNO, NUMEROFATTURA))")
                   .arg(InvoiceCounter::FreeNumbersTable));
    sales.invalidateSchemaCache();
}

// With one numbering: the free numbers the open run's invoices took are no longer free.
void forgetTakenFreeNumbers(const InvoiceDatabases &dbs)
{
    const InvoiceCounter::Numerator n = InvoiceCounter::ReadNumerator(*dbs.invoices);
    // The result of FreeInvoiceNumbers is dropped: the call is made for its effect on the stored
    // free numbers. Without a numerator row there is no year to ask for.
    if (n.found)
        InvoiceCounter::FreeInvoiceNumbers(*dbs.sales, *dbs.invoices, n.year);
}

// The numbers of the open provisional run.
QList<int> provisionalNumbers(Database &invoices)
{
    QList<int> numbers;
    for (const ConfirmedHeader &h : ProvisionalHeaders(invoices))
        numbers << h.number;
    return numbers;
}

// Takes the invoicing for this transaction. PostgreSQL: the numerator's row lock, which
// a second run finds taken (SKIP LOCKED: no error in the server's log); SQLite: the
// write lock of the file, taken when the transaction began.
void lockInvoicing(Database &invoices)
{
    if (invoices.driver() != DriverKind::Postgres
        || !invoices.hasTable(QStringLiteral("T_numfatture")))
        return;
    // A plain count does not wait for row locks and sees the rows another run holds, so it gives
    // the number to compare with what could be locked.
    QSqlQuery all = invoices.exec(QStringLiteral("SELECT COUNT(*) AS N FROM T_numfatture"));
    const int rows = all.next() ? all.value(QStringLiteral("N")).toInt() : 0;
    if (rows == 0)
        return;
    // Every row of the numerator: the rows another run holds are not returned.
    QSqlQuery mine
        = invoices.exec(QStringLiteral("SELECT ID FROM T_numfatture FOR UPDATE SKIP LOCKED"));
    int locked = 0;
    while (mine.next())
        ++locked;
    // With one numerator row held by another run, the count gives 1 and the locking query returns
    // 0 rows, so this run is refused at once instead of waiting.
    if (locked < rows)
        throw RefusedError(OtherRunRunningText);
}
} // namespace

// The order of the members matters, since they are destroyed from the last to the first: the
// sales' transaction ends, then the invoices', and the two StatementSavepointsOff objects go after
// them. The databases are held by pointer and must outlive the RunTransaction.
struct RunTransaction::Parts {
    explicit Parts(const InvoiceDatabases &dbs)
        : dbs(dbs)
    {
    }
    InvoiceDatabases dbs;
    std::function<void()> aboutToCommit;
    // Any failure gives up the whole run: no savepoint per statement.
    std::optional<StatementSavepointsOff> salesWhole;
    std::optional<StatementSavepointsOff> invoicesWhole;
    std::optional<Transaction> invoices;
    // Stays empty when invoices and sales are in the same database; the invoices' transaction then
    // covers both, and commit ends after it.
    std::optional<Transaction> sales;
    // Set once a note has been written, so that commit knows there is one to remove.
    bool noted = false;
};

// Begins the step and takes its locks; a caller that gets past the constructor holds the
// invoicing. The tables it may need are created before the transactions begin, so they stay even
// when the step is given up.
RunTransaction::RunTransaction(
    const InvoiceDatabases &dbs, bool unified, std::function<void()> aboutToCommit)
    : m_parts(std::make_unique<Parts>(dbs))
{
    m_parts->aboutToCommit = std::move(aboutToCommit);
    if (!dbs.same())
        ensureNoteTable(*dbs.invoices);
    if (unified)
        ensureFreeNumbersTable(*dbs.sales);
    try {
        // The invoices' transaction first: on SQLite a second run waits for the first
        // here (and gives up after the engine's wait), on PostgreSQL it is refused below.
        m_parts->invoicesWhole.emplace(*dbs.invoices);
        m_parts->invoices.emplace(*dbs.invoices);
        if (!dbs.same()) {
            m_parts->salesWhole.emplace(*dbs.sales);
            m_parts->sales.emplace(*dbs.sales);
        }
    } catch (const RecordLockedError &) {
        throw RefusedError(OtherRunRunningText);
    } catch (const DbError &e) {
        // SQLite reports a busy file in its message text ("database is locked"), so this driver's
        // general errors are recognised by that word and become the same refusal as a locked
        // record. Other errors go on unchanged.
        if (dbs.invoices->driver() == DriverKind::Sqlite
            && QString::fromUtf8(e.what()).contains(QLatin1String("locked"), Qt::CaseInsensitive))
            throw RefusedError(OtherRunRunningText);
        throw;
    }
    lockInvoicing(*dbs.invoices);
    // The sale counter is locked after the invoicing, as in FinishHalfDoneStep. Taking them in the
    // opposite order in one place could leave two programs each holding what the other waits for.
    if (unified)
        InvoiceCounter::LockSaleInvoiceCounter(*dbs.sales);
}

// Defined here, where Parts is complete, because the unique_ptr needs the full type to delete it.
RunTransaction::~RunTransaction() = default;

// Empties the note and writes its first row with ID 1. It must come before noteReleased, whose
// rows this DELETE would otherwise remove. With a single database no note is needed, as one commit
// covers everything.
void RunTransaction::noteProvisional()
{
    if (m_parts->dbs.same())
        return;
    Database &inv = *m_parts->dbs.invoices;
    inv.exec(QStringLiteral("DELETE FROM %1").arg(kNote));
    inv.exec(QStringLiteral("INSERT INTO %1 (ID, PASSO) VALUES (1, :PASSO)").arg(kNote),
        {{QStringLiteral("PASSO"), kNoteProvisional}});
    m_parts->noted = true;
}

// Adds the numbers of a deleted run to the note. Their invoices vanish with the first commit, so
// if the sales' commit fails the note is the one place where FinishHalfDoneStep can still find
// them to release. IDs go on from the highest present: after row 1, the numbers 41 and 42 become
// rows 2 and 3.
void RunTransaction::noteReleased(const QList<int> &numbers)
{
    if (m_parts->dbs.same())
        return;
    Database &inv = *m_parts->dbs.invoices;
    QSqlQuery last = inv.exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM %1").arg(kNote));
    int id = last.next() ? last.value(QStringLiteral("ULTIMO")).toInt() : 0;
    for (int number : numbers)
        inv.execCached(QStringLiteral("INSERT INTO %1 (ID, PASSO, NUMEROFATTURA) VALUES (:ID, "
                                      ":PASSO, :NUMERO)")
                           .arg(kNote),
            {{QStringLiteral("ID"), ++id}, {QStringLiteral("PASSO"), kNoteProvisional},
                {QStringLiteral("NUMERO"), number}});
}

// Stores what the sales' side needs to be completed on its own: which number went to which party
// and kind, the new numerator and whether activities are included. The first row has no
// NUMEROFATTURA, which is how the reader tells it from the rows of the headers.
void RunTransaction::noteDefinitive(
    const QList<ConfirmedHeader> &headers, int numerator, bool activities)
{
    if (m_parts->dbs.same())
        return;
    Database &inv = *m_parts->dbs.invoices;
    inv.exec(QStringLiteral("DELETE FROM %1").arg(kNote));
    // One row at least: the numerator's new value travels with it.
    int id = 0;
    inv.exec(QStringLiteral("INSERT INTO %1 (ID, PASSO, NUMERATORE, ATTIVITA) VALUES (:ID, "
                            ":PASSO, :N, :ATTIVITA)")
                 .arg(kNote),
        {{QStringLiteral("ID"), ++id}, {QStringLiteral("PASSO"), kNoteDefinitive},
            {QStringLiteral("N"), numerator}, {QStringLiteral("ATTIVITA"), activities ? 1 : 0}});
    for (const ConfirmedHeader &h : headers)
        inv.execCached(QStringLiteral("INSERT INTO %1 (ID, PASSO, NUMEROFATTURA, CLIENTE, "
                                      "FT_TIPOSTAMPA, NUMERATORE) VALUES (:ID, :PASSO, :NUMERO, "
                                      ":CLIENTE, :KIND, :N)")
                           .arg(kNote),
            {{QStringLiteral("ID"), ++id}, {QStringLiteral("PASSO"), kNoteDefinitive},
                {QStringLiteral("NUMERO"), h.number}, {QStringLiteral("CLIENTE"), h.party},
                {QStringLiteral("KIND"), h.kind}, {QStringLiteral("N"), numerator}});
    m_parts->noted = true;
}

// The note becomes permanent with the invoices. If the first commit fails, nothing of the step is
// kept; if the sales' commit fails, the note remains and FinishHalfDoneStep settles the sales
// later. The callback runs before each commit, up to three times, and an exception from it stops
// the commits that follow.
void RunTransaction::commit()
{
    Parts &p = *m_parts;
    if (p.aboutToCommit)
        p.aboutToCommit();
    p.invoices->commit();
    if (!p.sales)
        return;
    if (p.aboutToCommit)
        p.aboutToCommit();
    p.sales->commit();
    if (!p.noted)
        return;
    if (p.aboutToCommit)
        p.aboutToCommit();
    // A transaction of its own, since the step's have both ended. The note must not go earlier:
    // until the sales are committed it is the sole record that they are still owed.
    Transaction forget(*p.dbs.invoices);
    p.dbs.invoices->exec(QStringLiteral("DELETE FROM %1").arg(kNote));
    forget.commit();
}

// Drops the provisional numbers without confirming them, so in a definitive step it must run after
// ConfirmSaleMarks. The WHERE keeps sales without such a number from being written at all.
void ClearSaleProvisionalMarks(Database &sales)
{
    sales.exec(QStringLiteral(
        "UPDATE Venditat SET NR_FATTURATICKET1PRO = NULL, NR_FATTURATICKET2PRO = NULL, "
        "NR_FATTURATICKET3PRO = NULL, NR_FATTURATICKET4PRO = NULL, NR_FATTURABUONOPRO = NULL, "
        "NR_FATTURABADGEPRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL OR "
        "NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT NULL OR "
        "NR_FATTURATICKET4PRO IS NOT NULL OR NR_FATTURABUONOPRO IS NOT NULL OR "
        "NR_FATTURABADGEPRO IS NOT NULL"));
}

// In a definitive step it must follow ConfirmInvoiceDatabaseMarks, which reads the Versamenti and
// ATTTICKET numbers that are emptied here.
void ClearInvoiceDatabaseProvisionalMarks(Database &inv)
{
    inv.exec(QStringLiteral("UPDATE Versamenti SET NR_FATTURATICKET1PRO = NULL, "
                            "NR_FATTURATICKET2PRO = NULL, NR_FATTURATICKET3PRO = NULL, "
                            "NR_FATTURATICKET4PRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL "
                            "OR NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT "
                            "NULL OR NR_FATTURATICKET4PRO IS NOT NULL"));
    inv.exec(QStringLiteral("UPDATE ATTTICKET SET NR_FATTURADITTEPROVV = NULL "
                            "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
    inv.exec(QStringLiteral("UPDATE M_CONVENZIONI SET NR_FATTURADITTEPROVV = NULL "
                            "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
}

void ClearProvisionalMarks(const InvoiceDatabases &dbs)
{
    ClearSaleProvisionalMarks(*dbs.sales);
    ClearInvoiceDatabaseProvisionalMarks(*dbs.invoices);
}

// Finds the headers by their state 'P', so a definitive step has to read them before it turns that
// state into 'D'.
QList<ConfirmedHeader> ProvisionalHeaders(Database &db)
{
    QList<ConfirmedHeader> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT NUMEROFATTURA, CLIENTE, FT_TIPOSTAMPA FROM "
                                         "M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                                         "ORDER BY ANNO, NUMEROFATTURA"));
    while (q.next())
        out.append({q.value(QStringLiteral("NUMEROFATTURA")).toInt(),
            q.value(QStringLiteral("CLIENTE")).toInt(),
            q.value(QStringLiteral("FT_TIPOSTAMPA")).toString()});
    return out;
}

namespace {
// Moves the provisional number into the definitive field on the rows of the party that
// carry the number of one of its headers of the kind.
void confirmMarks(Database &db, const QString &table, const QString &field,
    const QString &provisional, const QString &party, const QList<ConfirmedHeader> &headers,
    const QString &kind)
{
    // One UPDATE can both copy and empty the provisional field, because SQL takes the right-hand
    // sides from the row as it was. With 57 in NR_FATTURATICKET1PRO and party 12 in DITTATICKET1,
    // the header 57 of party 12 puts 57 in NR_FATTURATICKET1. The party must match too, so a
    // number left on another party's row is not confirmed. A second pass finds the field empty and
    // changes nothing.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3, %3 = NULL WHERE %3 = :NUMERO AND "
                                       "%4 = :PARTE")
                            .arg(table, field, provisional, party);
    for (const ConfirmedHeader &h : headers)
        if (h.kind == kind)
            db.execCached(
                sql, {{QStringLiteral("NUMERO"), h.number}, {QStringLiteral("PARTE"), h.party}});
}
} // namespace

void ConfirmInvoiceDatabaseMarks(
    Database &invoices, const QList<ConfirmedHeader> &headers, bool activities)
{
    // The four ticket slots differ by their digit: k = 2 gives NR_FATTURATICKET2,
    // NR_FATTURATICKET2PRO and DITTATICKET2. Each slot has its own company, so one row can be
    // confirmed by up to four invoices.
    for (int k = 1; k <= 4; ++k) {
        const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(k);
        confirmMarks(invoices, QStringLiteral("Versamenti"), field, field + QStringLiteral("PRO"),
            QStringLiteral("DITTATICKET%1").arg(k), headers, InvoiceKind::MealTickets);
    }
    if (activities)
        confirmMarks(invoices, QStringLiteral("ATTTICKET"), QStringLiteral("NR_FATTURADITTE"),
            QStringLiteral("NR_FATTURADITTEPROVV"), QStringLiteral("DITTATICKET"), headers,
            InvoiceKind::MealTickets);
}

// Vouchers and badges are confirmed on the sales in both cases. Meal tickets are confirmed here
// only without activities; with them it is ATTTICKET, in ConfirmInvoiceDatabaseMarks, that takes
// the numbers.
void ConfirmSaleMarks(Database &sales, const QList<ConfirmedHeader> &headers, bool activities)
{
    confirmMarks(sales, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABUONO"),
        QStringLiteral("NR_FATTURABUONOPRO"), QStringLiteral("CLIENTEBUONO"), headers,
        InvoiceKind::VouchersAndBadges);
    confirmMarks(sales, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABADGE"),
        QStringLiteral("NR_FATTURABADGEPRO"), QStringLiteral("CLIENTEBADGE"), headers,
        InvoiceKind::VouchersAndBadges);
    if (activities)
        return;
    for (int k = 1; k <= 4; ++k) {
        const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(k);
        confirmMarks(sales, QStringLiteral("Venditat"), field, field + QStringLiteral("PRO"),
            QStringLiteral("DITTATICKET%1").arg(k), headers, InvoiceKind::MealTickets);
    }
}

// Settles a step that stopped between its two commits. A definitive step is carried through on the
// sales; a run or a deletion is undone on both sides, so that the sales can be invoiced again.
// With no note it changes nothing.
void FinishHalfDoneStep(const InvoiceDatabases &dbs)
{
    if (dbs.same())
        return;
    Database &inv = *dbs.invoices;
    // Another program may have made the note's table since this one last looked.
    inv.invalidateSchemaCache();
    if (!inv.hasTable(kNote))
        return;
    // The note is read and finished under the invoicing lock, as a step would: no run
    // begins in between.
    Transaction done(inv);
    lockInvoicing(inv);
    QString step;
    int numerator = 0;
    bool activities = false;
    QList<ConfirmedHeader> headers;
    {
        QSqlQuery q = inv.exec(QStringLiteral("SELECT PASSO, NUMEROFATTURA, CLIENTE, "
                                              "FT_TIPOSTAMPA, NUMERATORE, ATTIVITA FROM %1 ORDER "
                                              "BY ID")
                                   .arg(kNote));
        while (q.next()) {
            const DbRow row(q);
            step = row.text(QStringLiteral("PASSO"));
            // The numerator's value is repeated on the rows of a definitive note, so the highest
            // one serves whichever rows are read; the activities flag is set on the first row
            // alone, hence the "or" over all of them.
            numerator = std::max(numerator, row.integer(QStringLiteral("NUMERATORE")));
            activities = activities || row.integer(QStringLiteral("ATTIVITA")) != 0;
            if (!row.isNull(QStringLiteral("NUMEROFATTURA")))
                headers.append({row.integer(QStringLiteral("NUMEROFATTURA")),
                    row.integer(QStringLiteral("CLIENTE")),
                    row.text(QStringLiteral("FT_TIPOSTAMPA"))});
        }
    }
    // An empty note means the last step ended properly. The transaction is left without a commit,
    // as nothing was written.
    if (step.isEmpty())
        return;
    qInfo().noquote() << "Fatturazione: completamento del passo" << step << "lasciato a metà";
    // A run or a deletion: the invoice database lost or never had the run the sales'
    // numbers point to; it goes, and the sales are offered again. Its numbers and those
    // it threw away (in the note) are free again; the invoices' writes commit after the
    // sales', as a step's.
    QList<int> released;
    int year = 0;
    if (step == kNoteProvisional) {
        for (const ConfirmedHeader &h : std::as_const(headers))
            released << h.number;
        // Read before DeleteProvisionalInvoices removes the headers; afterwards these numbers
        // could no longer be found.
        released += provisionalNumbers(inv);
        year = InvoiceCounter::ReadNumerator(inv).year;
        Table numeratorTable(&inv, QStringLiteral("T_numfatture"));
        ClearProvisionalNumber(numeratorTable);
        ClearInvoiceDatabaseProvisionalMarks(inv);
        DeleteProvisionalInvoices(inv);
    }
    {
        const bool unified = UnifiedNumbering(*dbs.sales);
        if (unified)
            ensureFreeNumbersTable(*dbs.sales);
        Transaction sales(*dbs.sales);
        if (unified)
            InvoiceCounter::LockSaleInvoiceCounter(*dbs.sales);
        if (step == kNoteDefinitive) {
            // The invoices became definitive: their sales take the numbers, as the step
            // would have done. Every statement finds nothing to do when it already did.
            ConfirmSaleMarks(*dbs.sales, headers, activities);
            if (unified)
                RaiseSaleInvoiceCounter(*dbs.sales, numerator);
        }
        // After a definitive step this clears what ConfirmSaleMarks did not match; after a run or
        // a deletion it removes all the provisional numbers from the sales, since their invoices
        // are gone.
        ClearSaleProvisionalMarks(*dbs.sales);
        if (unified)
            InvoiceCounter::ReleaseInvoiceNumbers(*dbs.sales, inv, year, released);
        // The sales commit while the note still exists. If the program stops before the last
        // commit below, the next call finds the note and repeats the work, which the statements
        // allow.
        sales.commit();
    }
    inv.exec(QStringLiteral("DELETE FROM %1").arg(kNote));
    done.commit();
}

// A short picture of the open run, to notice that it changed between the operator's answer and the
// step. Three invoices from 101 to 103 with a gross total of 250.5 give "3|101|103|250.50". An
// aggregate returns a row even with no open run, so that state has a stamp as well.
QString OpenRunStamp(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT COUNT(*) AS QUANTE, MIN(NUMEROFATTURA) AS DA, MAX(NUMEROFATTURA) AS A, "
        "SUM(LORDOIVA1) AS TOTALE FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'"));
    if (!q.next())
        return {};
    const DbRow row(q);
    return QStringLiteral("%1|%2|%3|%4")
        .arg(row.integer(QStringLiteral("QUANTE")))
        .arg(row.integer(QStringLiteral("DA")))
        .arg(row.integer(QStringLiteral("A")))
        .arg(QString::number(row.number(QStringLiteral("TOTALE")), 'f', 2));
}

// Turns the open run definitive in both databases and returns its summary. Nothing is committed
// before the last call, so an exception from any step leaves the run provisional.
QString MakeOpenRunDefinitive(const InvoiceDatabases &dbs, bool activities,
    const std::function<void()> &aboutToCommit, const QString &expectedStamp)
{
    const bool unified = UnifiedNumbering(*dbs.sales);
    RunTransaction tx(dbs, unified, aboutToCommit);
    // Compared after the transaction has taken the lock, so the run cannot change between this
    // check and the writes. A null stamp means the caller has none to compare, and the check is
    // skipped.
    if (!expectedStamp.isNull() && OpenRunStamp(*dbs.invoices) != expectedStamp)
        throw RefusedError(OpenRunChangedText);
    Table numerator(dbs.invoices, QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    if (!NumeratorsConsistent(numerator, *dbs.sales, unified))
        throw RefusedError(InconsistentNumeratorsText);
    const int id = ConfirmNumerator(numerator);
    // Summary and headers are both read from the rows in state 'P', so they must come before the
    // UPDATE that turns them into 'D'; later they would find no invoices.
    const QString summary = ProvisionalRunSummary(*dbs.invoices);
    const QList<ConfirmedHeader> headers = ProvisionalHeaders(*dbs.invoices);
    ConfirmInvoiceDatabaseMarks(*dbs.invoices, headers, activities);
    dbs.invoices->exec(QStringLiteral(
        "UPDATE M_FatturaT SET FTTIPOELABORAZIONE = 'D' WHERE FTTIPOELABORAZIONE = 'P'"));
    ClearInvoiceDatabaseProvisionalMarks(*dbs.invoices);
    // Written within the invoices' transaction, before the sales are touched: the note and the
    // definitive state become permanent together or not at all.
    tx.noteDefinitive(headers, id, activities);
    ConfirmSaleMarks(*dbs.sales, headers, activities);
    if (unified)
        RaiseSaleInvoiceCounter(*dbs.sales, id);
    ClearSaleProvisionalMarks(*dbs.sales);
    tx.commit();
    return summary;
}

// With no invoices SUM is NULL, so that case gets its own text. Otherwise the total is written the
// Italian way: 2 invoices for 12345.5 give "Fatture: 2 per un totale di 12.345,50".
QString ProvisionalRunSummary(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTE, SUM(LORDOIVA1) AS TOTALE "
                                         "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'"));
    const int count = q.next() ? q.value(QStringLiteral("QUANTE")).toInt() : 0;
    if (count == 0)
        return QStringLiteral("Nessuna fattura emessa");
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("Fatture: %1 per un totale di %2")
        .arg(count)
        .arg(italian.toString(q.value(QStringLiteral("TOTALE")).toDouble(), 'f', 2));
}

// The full cause goes to the log and the operator reads a short one. The particular database
// errors are tried before DbError, because an error that is also a DbError would otherwise get the
// general text. A RefusedError already carries words for the operator and is shown as it is.
QString RunFailureText(const QString &step, const QString &text, const std::exception &cause)
{
    qWarning().noquote().nospace()
        << step << ": " << text << ": " << QString::fromUtf8(cause.what());
    QString why;
    if (dynamic_cast<const RecordLockedError *>(&cause))
        why = QStringLiteral("un'altra postazione sta modificando gli stessi dati; riprovare "
                             "tra poco");
    else if (dynamic_cast<const KeyViolationError *>(&cause))
        why = QStringLiteral("esiste già una fattura con lo stesso numero");
    else if (dynamic_cast<const DbError *>(&cause))
        why = QStringLiteral("errore del database (il dettaglio è nel registro)");
    else if (const auto *refused = dynamic_cast<const RefusedError *>(&cause))
        why = refused->message();
    else
        why = QStringLiteral("errore imprevisto (il dettaglio è nel registro)");
    return text + QStringLiteral(".\nCausa: ") + why;
}

// Does not return: callers rely on the exception to skip what follows their catch block, such as
// the success message.
void ThrowRunFailure(const QString &step, const QString &text, const std::exception &cause)
{
    throw OperationError(RunFailureText(step, text, cause));
}

namespace {
// The first provisional header in the order ANNO, NUMEROFATTURA, CLIENTE.
bool firstProvisional(Database &db, QString *kind, QDate *date)
{
    // The two results are written only when the answer is true; on an empty run or a failed read
    // the caller's variables keep their values.
    Query q(&db);
    q.setSql(QStringLiteral("SELECT CLIENTE, DATAOPERAZIONE, NUMEROFATTURA, ANNO, FT_TIPOSTAMPA "
                            "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                            "ORDER BY ANNO, NUMEROFATTURA, CLIENTE"));
    try {
        q.open();
    } catch (const DbError &e) {
        checkNotRead("firstProvisional", e);
        q.close();
        return false;
    }
    if (q.isEmpty())
        return false;
    q.first();
    *kind = q.value(QStringLiteral("FT_TIPOSTAMPA")).toString();
    *date = q.value(QStringLiteral("DATAOPERAZIONE")).toDate();
    return true;
}
} // namespace

// Puts the kind of the first provisional invoice in place of the first "%F". With no open run, a
// failed read or another kind the name is empty and "%F" simply disappears.
QString ProvisionalRunMessage(Database &db, const QString &templ)
{
    QString kind;
    QDate date;
    QString name;
    if (firstProvisional(db, &kind, &date)) {
        if (kind == InvoiceKind::VouchersAndBadges)
            name = QStringLiteral("Buoni\\Badge");
        else if (kind == InvoiceKind::MealTickets)
            name = QStringLiteral("Ticket");
        else if (kind == InvoiceKind::Agreements)
            name = QStringLiteral("Convenzioni");
    }
    QString text = templ;
    const qsizetype at = text.indexOf(QLatin1String("%F"));
    if (at >= 0)
        text.replace(at, 2, name);
    return text;
}

// The listing covers one day and one kind, those of the first provisional invoice. Without a
// printer or an open run nothing happens.
void PrintProvisionalListing(Database &db, const ProvisionalListingPrinter &printer)
{
    QString kind;
    QDate date;
    if (!printer || !firstProvisional(db, &kind, &date))
        return;
    ProvisionalListingRequest request;
    request.dateFrom = date;
    request.dateTo = date;
    request.kind = kind;
    printer(request);
}

// Equal dates pass: movements up to 31 March may be invoiced on 31 March but not on the 30th. The
// first test asks for a valid date because Qt orders an invalid one before valid ones, and a
// missing date would then get the message about the wrong order.
void CheckInvoiceRunDates(const ElaboraFattureParams &params)
{
    if (params.invoiceDate.isValid() && params.movementsDate > params.invoiceDate)
        throw EDataFatture("Attenzione la data di emissione fattura deve essere maggiore o "
                           "uguale alla data dei movimenti");
    if (!params.invoiceDate.isValid())
        throw EDataFatture("ATTENZIONE!!! Data fatture errata o mancante");
}

ProvisionalRunControl::ProvisionalRunControl(const InvoiceDatabases &dbs, Steps steps)
    : m_dbs(dbs)
    , m_steps(std::move(steps))
{
}

// The operator's way through a run. Without an open run it invoices at once; with one, the first
// answer throws it away and runs again, the second shows it and offers to make it definitive.
// LeftOpen means the open run was not changed after the questions.
InvoiceRunOutcome ProvisionalRunControl::Start(TElaboraFattureUi &ui)
{
    Database &invoices = *m_dbs.invoices;
    FinishHalfDoneStep(m_dbs);
    // Taken before the first question, so that the answers apply to the run as it was then;
    // checkStamp and MakeOpenRunDefinitive compare it again once they hold the lock.
    m_seen = OpenRunStamp(invoices);
    if (!HasProvisionalInvoicesOfKind(invoices)) {
        Run(ui, false);
        return InvoiceRunOutcome::Invoiced;
    }
    const QString message = ProvisionalRunMessage(invoices, ProvisionalRunTemplateText);
    if (ui.choose(message, QStringLiteral("Proseguire"), QStringLiteral("Visualizzare i dati"))
        == 0) {
        Run(ui, true);
        return InvoiceRunOutcome::Invoiced;
    }
    PrintProvisionalListing(invoices,
        [&ui](const ProvisionalListingRequest &request) { ui.previewProvisionalListing(request); });
    if (ui.choose(QStringLiteral("Si desidera: "), QStringLiteral("Passare a definitiva"),
            QStringLiteral("Uscire"))
            != 0
        || !ui.confirm(QStringLiteral("Confermi l'elaborazione definitiva?")))
        return InvoiceRunOutcome::LeftOpen;
    // The question above concerned whatever run is open. Here it has to contain invoices of the
    // kind this control handles, otherwise the operator is told and the run stays.
    if (!HasProvisionalInvoicesOfKind(invoices, m_steps.kind)) {
        ui.message(m_steps.otherKindOpenText);
        return InvoiceRunOutcome::LeftOpen;
    }
    {
        Table numerator(&invoices, QStringLiteral("T_numfatture"));
        // An early look that lets the operator read a plain message. It holds no lock, so
        // MakeOpenRunDefinitive repeats the check inside its transaction.
        if (!NumeratorsConsistent(numerator, *m_dbs.sales, UnifiedNumbering(*m_dbs.sales))) {
            ui.message(InconsistentNumeratorsText);
            return InvoiceRunOutcome::LeftOpen;
        }
    }
    MakeDefinitive(ui);
    return InvoiceRunOutcome::MadeDefinitive;
}

// To be called once the RunTransaction exists, or another station could still change the run after
// the comparison. Before Start there is no stamp and nothing is checked.
void ProvisionalRunControl::checkStamp() const
{
    if (m_seen && OpenRunStamp(*m_dbs.invoices) != *m_seen)
        throw RefusedError(OpenRunChangedText);
}

// Works inside the caller's transaction and after noteProvisional, to whose note it adds the
// numbers. They are collected first because both the note and the release at the end need them
// after the headers are gone.
void ProvisionalRunControl::deleteOpenRun(TElaboraFattureUi &ui, RunTransaction &tx)
{
    ui.status(QStringLiteral("Eliminazione fatture provvisorie in corso..."));
    const QList<int> numbers = provisionalNumbers(*m_dbs.invoices);
    tx.noteReleased(numbers);
    Table numerator(m_dbs.invoices, QStringLiteral("T_numfatture"));
    ClearProvisionalNumber(numerator);
    // Runs while the provisional headers and marks are still there, so the extra deletion can use
    // them to find its rows.
    if (m_steps.deleteExtra)
        m_steps.deleteExtra();
    // Every provisional number goes with the run it belonged to, whatever its kind: a run
    // of the other kind thrown away here must not leave its numbers on the rows.
    ClearProvisionalMarks(m_dbs);
    DeleteProvisionalInvoices(*m_dbs.invoices);
    // With one numbering the numbers the sale invoices went past are free again: the next
    // document takes them before any later number.
    if (UnifiedNumbering(*m_dbs.sales))
        InvoiceCounter::ReleaseInvoiceNumbers(*m_dbs.sales, *m_dbs.invoices,
            InvoiceCounter::ReadNumerator(*m_dbs.invoices).year, numbers);
}

void ProvisionalRunControl::done(TElaboraFattureUi &ui, const QString &summary)
{
    ui.status(QString());
    ui.information(InvoiceRunSuccessText + QLatin1Char('\n') + summary);
}

void ProvisionalRunControl::DeleteProvisionalRun(TElaboraFattureUi &ui)
{
    try {
        // Must come before the RunTransaction: it opens transactions of its own on the same
        // databases, and the new step would overwrite the note it has to read.
        FinishHalfDoneStep(m_dbs);
        RunTransaction tx(m_dbs, UnifiedNumbering(*m_dbs.sales), m_steps.aboutToCommit);
        checkStamp();
        tx.noteProvisional();
        deleteOpenRun(ui, tx);
        tx.commit();
    } catch (const std::exception &e) {
        ThrowRunFailure(m_steps.className + QStringLiteral(".DeleteProvisionalRun"),
            QStringLiteral("Eliminazione delle fatture provvisorie non eseguita"), e);
    }
}

// Does the deletion of the old run and the writing of the new one in one transaction, so a failure
// during the new run also brings the old one back.
void ProvisionalRunControl::Run(TElaboraFattureUi &ui, bool deleteOpenRunFirst)
{
    QString summary;
    try {
        FinishHalfDoneStep(m_dbs);
        RunTransaction tx(m_dbs, UnifiedNumbering(*m_dbs.sales), m_steps.aboutToCommit);
        // The open run must be the one the operator answered for: another station's run
        // meanwhile is neither deleted unseen nor written into.
        checkStamp();
        // Covers a call made without a stamp, and keeps a run that was to start from nothing from
        // mixing its invoices with those of an open one.
        if (!deleteOpenRunFirst && HasProvisionalInvoicesOfKind(*m_dbs.invoices))
            throw RefusedError(OpenRunChangedText);
        tx.noteProvisional();
        if (deleteOpenRunFirst)
            deleteOpenRun(ui, tx);
        else
            // Without an open run no provisional number means anything: one left by an
            // older run must not reach this run's definitive step.
            ClearProvisionalMarks(m_dbs);
        if (m_steps.walk)
            m_steps.walk(ui);
        // After the walk, when the run's invoices exist and the free numbers they took can be
        // recognised.
        if (UnifiedNumbering(*m_dbs.sales))
            forgetTakenFreeNumbers(m_dbs);
        // Read before the commit, while the lock still keeps other runs out, so the figures are
        // those of this run.
        summary = ProvisionalRunSummary(*m_dbs.invoices);
        if (m_steps.leftOut) {
            const QString note = m_steps.leftOut();
            if (!note.isEmpty())
                summary += QLatin1Char('\n') + note;
        }
        tx.commit();
    } catch (const std::exception &e) {
        // The transaction object was already destroyed when this handler starts, so the operator
        // is told of the failure after the step has been given up.
        ui.status(QString());
        ThrowRunFailure(m_steps.className + QStringLiteral(".Elabora"),
            QStringLiteral("Elaborazione interrotta: nessuna fattura è stata registrata"), e);
    }
    done(ui, summary);
}

void ProvisionalRunControl::MakeDefinitive(TElaboraFattureUi &ui)
{
    ui.status(QStringLiteral("Elaborazione in corso..."));
    QString summary;
    try {
        FinishHalfDoneStep(m_dbs);
        // Without a stamp from Start a null string is passed, which turns the comparison off.
        summary = MakeOpenRunDefinitive(
            m_dbs, m_steps.activities, m_steps.aboutToCommit, m_seen.value_or(QString()));
    } catch (const std::exception &e) {
        ui.status(QString());
        ThrowRunFailure(m_steps.className + QStringLiteral(".PassaDefinitiva"),
            QStringLiteral("Passaggio a definitiva non eseguito: le fatture restano provvisorie"),
            e);
    }
    done(ui, summary);
}
