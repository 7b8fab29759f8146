/*
 * Prepares the sale documents whose printing was deferred, and finds printed ones for a reprint.
 * BuildCumulative groups the operations paid with a badge or voucher by customer in memory,
 * numbers and marks them in the sales database, and writes the resulting receipts to three work
 * tables in the temporary one. CumulativeInput then presents the receipt on the current row of the
 * header table as if it were a sale, so it needs BuildCumulative first and a caller that steps
 * through the rows. OpenSingle lists every operation still deferred, and ResetCounters clears the
 * deferred count where none is left.
 */
#include "TDmPrintRicevutePark.h"

#include "AuditStamp.h"
#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "DeskSaleDocuments.h"
#include "MemTable.h"
#include "Query.h"
#include "RowWrite.h"
#include "SystemClock.h"
#include "Table.h"
#include "Transaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace desk {

namespace {

// A deferred operation paid with a badge or a voucher, and its customer.
struct Operation {
    // These two together identify the operation's row in Venditat, its lines in Venditad and the
    // row to mark as printed.
    int progressivo = 0;
    int frazionamento = 0;
    int clienteBadge = 0;
    int clienteBuono = 0;
    // deferredOperations fills this struct by position, so moving or adding a field here means
    // changing the order of the values there.
    double importo = 0, importoNetto = 0, impBuono = 0, impBadge = 0, impContanti = 0, impEuro = 0;
    // The badge customer, else the voucher customer, else 0.
    int cliente() const { return clienteBadge != 0 ? clienteBadge : clienteBuono; }
};

// A line of a cumulative receipt: an article at one unit price.
struct ReceiptLine {
    int articolo = 0;
    double prezzo = 0;
    // When merged rows carry different descriptions, the last one read stays.
    QString descrizione;
    double quantita = 0;
    double importo = 0;
};

// A receipt gets its first operation as soon as it is created; the grouping and the header rely on
// that when they call first(). The number stays 0 until BuildCumulative takes one.
struct Receipt {
    QList<Operation> operations;
    std::vector<ReceiptLine> lines;
    int numero = 0;
};

// Unit prices closer than this are the same price.
constexpr double kPriceTolerance = 0.000001;

// A null amount does not satisfy "<> 0", so an operation with both amounts null is left out. The
// order here does not make the groups, since receiptsByCustomer sorts again, but it decides the
// sequence of operations within one customer.
const QString kOperations = QStringLiteral(
    "SELECT PROGRESSIVO, FRAZIONAMENTO, CLIENTEBUONO, CLIENTEBADGE, IMPBADGE, IMPBUONO, "
    "IMPCONTANTI, IMPORTO, IMPORTONETTO, IMPEURO FROM Venditat WHERE NR_OPNONSTAMPATE > 0 AND "
    "(IMPBUONO <> 0 OR IMPBADGE <> 0) ORDER BY CLIENTEBUONO, CLIENTEBADGE");

QList<Operation> deferredOperations(Database &cuvo)
{
    QList<Operation> ops;
    QSqlQuery q = cuvo.exec(kOperations);
    while (q.next()) {
        // A null column reads as 0 through these two helpers, so an absent customer becomes the 0
        // that cliente() takes as none.
        const auto d = [&q](const char *f) { return q.value(QLatin1String(f)).toDouble(); };
        const auto i = [&q](const char *f) { return q.value(QLatin1String(f)).toInt(); };
        // The order is that of the struct's fields, with the badge customer before the voucher
        // customer, not that of the SELECT; the values are read by name.
        ops.append({i("PROGRESSIVO"), i("FRAZIONAMENTO"), i("CLIENTEBADGE"), i("CLIENTEBUONO"),
            d("IMPORTO"), d("IMPORTONETTO"), d("IMPBUONO"), d("IMPBADGE"), d("IMPCONTANTI"),
            d("IMPEURO")});
    }
    return ops;
}

// Adds an operation's rows to the receipt's lines, merging those with the same article and price.
// Example: 2 pieces of article 7 at 2.50, then 3 more at 2.50, give one line of 5 pieces and
// 12.50; the same article at 3.00 gets a line of its own.
void addLines(Database &cuvo, const Operation &op, std::vector<ReceiptLine> &lines)
{
    QSqlQuery q = cuvo.exec(
        QStringLiteral("SELECT ARTICOLO, PREZZOUNITARIO, DESCRIZIONE, QTAORDINATA FROM Venditad "
                       "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F ORDER BY RIGA"),
        {{QStringLiteral("P"), op.progressivo}, {QStringLiteral("F"), op.frazionamento}});
    while (q.next()) {
        const int articolo = q.value(QStringLiteral("ARTICOLO")).toInt();
        const double prezzo = q.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
        const double quantita = q.value(QStringLiteral("QTAORDINATA")).toDouble();
        // The price is part of the match, and is compared with a tolerance because equal prices
        // held as doubles may differ in their last digits.
        auto it = std::find_if(lines.begin(), lines.end(), [&](const ReceiptLine &l) {
            return l.articolo == articolo && std::fabs(l.prezzo - prezzo) <= kPriceTolerance;
        });
        if (it == lines.end()) {
            lines.push_back({articolo, prezzo, QString(), 0, 0});
            // push_back may move the vector's contents and invalidate the iterator, so it is taken
            // again from the end.
            it = lines.end() - 1;
        }
        it->descrizione = q.value(QStringLiteral("DESCRIZIONE")).toString();
        it->quantita += quantita;
        // Uses the line's own price rather than the row's, so that the amount agrees with the
        // quantity times the unit price the line shows.
        it->importo += quantita * it->prezzo;
    }
}

// One receipt per customer, in customer order; operations without either customer (paid
// with a badge or voucher of nobody) make the receipt of customer 0.
QList<Receipt> receiptsByCustomer(Database &cuvo, const QList<Operation> &ops)
{
    // Example: operations of customers 5, 0, 5 and 3 give three receipts, for 0, 3 and 5, the last
    // with two operations.
    QList<Receipt> receipts;
    QList<Operation> sorted = ops;
    // Brings each customer's operations together, which the loop needs because it compares with
    // the last receipt alone. The stable sort keeps the query's order among operations of the same
    // customer.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Operation &a, const Operation &b) { return a.cliente() < b.cliente(); });
    for (const Operation &op : sorted) {
        if (receipts.isEmpty() || receipts.last().operations.first().cliente() != op.cliente())
            receipts.append(Receipt {});
        receipts.last().operations.append(op);
        addLines(cuvo, op, receipts.last().lines);
    }
    return receipts;
}

// The work tables of the cumulative receipts, and what stamps their rows.
struct CumulativeTables {
    // The tables and the operator name are references, so this struct must not outlive the objects
    // it was made from.
    Table &clienti;
    Table &ricT;
    Table &ricD;
    const QString &operatorName;
    int cassa = 0;
    // One moment for the whole batch, the same that is written on the marked operations.
    QDateTime now;
};

// The amounts of a receipt's operations, summed.
struct ReceiptTotals {
    double importo = 0, netto = 0, buono = 0, badge = 0, contanti = 0, euro = 0;
};

// Writes one row per operation and sums the amounts in the same pass. PROGRESSIVO here is the
// operation's own number in Venditat, not the receipt's position that the header and line tables
// use.
ReceiptTotals writeReceiptCustomers(const CumulativeTables &w, const Receipt &r)
{
    ReceiptTotals s;
    for (const Operation &op : r.operations) {
        w.clienti.append();
        w.clienti.setValue(QStringLiteral("PROGRESSIVO"), op.progressivo);
        w.clienti.setValue(QStringLiteral("FRAZIONAMENTO"), op.frazionamento);
        w.clienti.setValue(QStringLiteral("CLIENTE"), op.cliente());
        w.clienti.setValue(QStringLiteral("CLIENTEBADGE"), op.clienteBadge);
        w.clienti.setValue(QStringLiteral("CLIENTEBUONO"), op.clienteBuono);
        w.clienti.setValue(QStringLiteral("IMPORTO"), op.importo);
        w.clienti.setValue(QStringLiteral("IMPORTONETTO"), op.importoNetto);
        w.clienti.setValue(QStringLiteral("IMPBUONO"), op.impBuono);
        w.clienti.setValue(QStringLiteral("IMPBADGE"), op.impBadge);
        w.clienti.setValue(QStringLiteral("IMPCONTANTI"), op.impContanti);
        w.clienti.setValue(QStringLiteral("IMPEURO"), op.impEuro);
        // The stamp goes on the row still being filled, so it must come between append and post.
        AuditStamp::stamp(w.clienti, w.operatorName);
        w.clienti.post();
        s.importo += op.importo;
        s.netto += op.importoNetto;
        s.buono += op.impBuono;
        s.badge += op.impBadge;
        s.contanti += op.impContanti;
        s.euro += op.impEuro;
    }
    return s;
}

void writeReceiptHeader(
    const CumulativeTables &w, int progressivo, const Receipt &r, const ReceiptTotals &s)
{
    // The operations share the customer given by cliente(), but not necessarily both customer
    // fields: if the first has badge customer 5 and the second voucher customer 5, the header
    // carries the first one's pair.
    const Operation &first = r.operations.first();
    w.ricT.append();
    w.ricT.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
    w.ricT.setValue(QStringLiteral("DATAINSERIMENTO"), w.now);
    w.ricT.setValue(QStringLiteral("CASSA"), w.cassa);
    w.ricT.setValue(QStringLiteral("CLIENTEBADGE"), first.clienteBadge);
    w.ricT.setValue(QStringLiteral("CLIENTEBUONO"), first.clienteBuono);
    w.ricT.setValue(QStringLiteral("TIPOCONTO"), QStringLiteral("NO"));
    w.ricT.setValue(QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S"));
    w.ricT.setValue(QStringLiteral("TIPODOCUMENTO"), QStringLiteral("RI"));
    w.ricT.setValue(QStringLiteral("NUMERORICEVUTA"), r.numero);
    w.ricT.setValue(QStringLiteral("DATAEMISSIONEDOC"), w.now);
    w.ricT.setValue(QStringLiteral("IMPORTO"), s.importo);
    w.ricT.setValue(QStringLiteral("IMPORTONETTO"), s.netto);
    w.ricT.setValue(QStringLiteral("IMPBUONO"), s.buono);
    w.ricT.setValue(QStringLiteral("IMPBADGE"), s.badge);
    w.ricT.setValue(QStringLiteral("IMPCONTANTI"), s.contanti);
    // The subtotal takes the IMPCONTANTI sum, not the whole amount: with 20 in all, 15 by badge
    // and 5 in IMPCONTANTI, it is 5.
    w.ricT.setValue(QStringLiteral("SUBTOTALE"), s.contanti);
    w.ricT.setValue(QStringLiteral("IMPEURO"), s.euro);
    AuditStamp::stamp(w.ricT, w.operatorName);
    w.ricT.post();
}

// PROGRESSIVO ties the lines to their header; CumulativeInput selects them by it.
void writeReceiptLines(const CumulativeTables &w, int progressivo, const Receipt &r)
{
    for (const ReceiptLine &l : r.lines) {
        w.ricD.append();
        w.ricD.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
        w.ricD.setValue(QStringLiteral("ARTICOLO"), l.articolo);
        w.ricD.setValue(QStringLiteral("PREZZOUNITARIO"), l.prezzo);
        w.ricD.setValue(QStringLiteral("DESCRIZIONE"), l.descrizione);
        w.ricD.setValue(QStringLiteral("QTAORDINATA"), l.quantita);
        w.ricD.setValue(QStringLiteral("IMPORTOTOTALE"), l.importo);
        AuditStamp::stamp(w.ricD, w.operatorName);
        w.ricD.post();
    }
}

} // namespace

// The queries and tables are only set up here; each is opened by the method that uses it.
TDmPrintRicevutePark::TDmPrintRicevutePark(Database &cuvo, Database &temp, DeskSaleDocuments &docs,
    int cassa, const QString &operatorName, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_temp(temp)
    , m_docs(docs)
    , m_cassa(cassa)
    , m_operator(operatorName)
    , m_singole(std::make_unique<Query>(&cuvo))
    , m_ristampa(std::make_unique<Query>(&cuvo))
    , m_clienti(std::make_unique<Table>(&temp, QStringLiteral("CLIENTERICCUMULATIVAT")))
    , m_ricT(std::make_unique<Table>(&temp, QStringLiteral("RICEVUTACUMULATIVAT")))
    , m_ricD(std::make_unique<Table>(&temp, QStringLiteral("RICEVUTACUMULATIVAD")))
    , m_document(std::make_unique<MemTable>())
{
    // The in-memory document takes the columns of Venditat from the catalogue, so the layout can
    // read a cumulative receipt's header by the same field names as a sale's.
    if (const TableDef *header
        = Catalogue::instance().table(QLatin1String(Alias::Mat), QStringLiteral("Venditat"))) {
        for (const FieldDef &f : header->fields)
            m_document->addField(f.name, f.kind, f.size);
    }
    m_singole->setSql(QStringLiteral(
        "SELECT * FROM Venditat WHERE NR_OPNONSTAMPATE > 0 ORDER BY NR_OPNONSTAMPATE"));
    // PROGRESSIVO must come first, as CumulativeInput limits the table by that field alone; the
    // other two put a receipt's lines in order of article and price.
    m_ricD->setIndexFieldNames(QStringLiteral("PROGRESSIVO;ARTICOLO;PREZZOUNITARIO"));
}

TDmPrintRicevutePark::~TDmPrintRicevutePark() = default;

// Closed and opened again so that operations printed or deferred since the last call are taken
// into account.
int TDmPrintRicevutePark::OpenSingle()
{
    m_singole->close();
    m_singole->open();
    m_singole->first();
    return m_singole->recordCount();
}

// Returns the number of receipts. With no deferred operation it still empties the work tables and
// returns 0, so receipts of an earlier batch do not remain.
int TDmPrintRicevutePark::BuildCumulative()
{
    // All the reading is done before any transaction opens, and outside the try, so an error here
    // reaches the caller as it is.
    QList<Receipt> receipts = receiptsByCustomer(m_cuvo, deferredOperations(m_cuvo));

    const QDateTime now = SystemClock::now();
    try {
        // The numbers and the marks of the operations commit together, after the work
        // tables hold every receipt: a failure on the way leaves everything deferred.
        Transaction numbers(m_cuvo);
        for (Receipt &r : receipts) {
            // The counter joins the transaction opened above, so no number is committed on its
            // own. If another station takes the number first this raises, and the whole batch is
            // given up.
            r.numero = m_docs.NextDocumentNumber(QStringLiteral("RI"));
            // Each operation of the receipt gets the same number. Setting NR_OPNONSTAMPATE to 0
            // takes it out of the deferred queries, so the next batch does not print it again.
            for (const Operation &op : r.operations)
                RowWrite::updateRow(m_cuvo, QStringLiteral("Venditat"),
                    {{QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S")},
                        {QStringLiteral("NUMERORICEVUTA"), r.numero},
                        {QStringLiteral("DATAEMISSIONEDOC"), now},
                        {QStringLiteral("NR_OPNONSTAMPATE"), 0}},
                    {{QStringLiteral("PROGRESSIVO"), op.progressivo},
                        {QStringLiteral("FRAZIONAMENTO"), op.frazionamento}});
        }

        Transaction work(m_temp);
        // The work tables hold one batch at a time, which is why the receipts below can be counted
        // from 1 again.
        for (const char *table :
            {"CLIENTERICCUMULATIVAT", "RICEVUTACUMULATIVAT", "RICEVUTACUMULATIVAD"})
            m_temp.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Reopened after the delete, so that the datasets do not go on showing rows of the earlier
        // batch.
        for (Table *t : {m_clienti.get(), m_ricT.get(), m_ricD.get()}) {
            t->close();
            t->open();
        }
        const CumulativeTables w {*m_clienti, *m_ricT, *m_ricD, m_operator, m_cassa, now};
        // The receipt's position in the batch, distinct from its printed number: receipts numbered
        // 101 to 103 are rows 1 to 3.
        int progressivo = 0;
        for (const Receipt &r : receipts) {
            ++progressivo;
            const ReceiptTotals totals = writeReceiptCustomers(w, r);
            writeReceiptHeader(w, progressivo, r, totals);
            writeReceiptLines(w, progressivo, r);
        }
        // The work tables are committed first. The other way round, a failure here would leave
        // operations marked as printed with no receipt to print.
        work.commit();
        numbers.commit();
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmPrintRicevutePark"),
            QStringLiteral("BuildCumulative"),
            QStringLiteral("ricevute cumulative non preparate, le operazioni restano da stampare"),
            e);
    }
    m_cuvo.flushTable(QStringLiteral("Venditat"));
    // Leaves the header table on the first receipt, ready for CumulativeInput.
    m_ricT->refresh();
    m_ricT->first();
    m_ricD->refresh();
    return int(receipts.size());
}

// Works on the header table's current row and does not move it. The input points to m_document and
// m_ricD, which the next call fills again, so a receipt must be built before the next one is asked
// for.
SaleDocumentInput TDmPrintRicevutePark::CumulativeInput()
{
    const int progressivo = m_ricT->value(QStringLiteral("PROGRESSIVO")).toInt();
    // The same value as both ends of the range leaves just this receipt's lines in view.
    m_ricD->refreshRange({progressivo}, {progressivo});
    m_ricD->first();
    m_document->close();
    m_document->open();
    m_document->append();
    const QList<FieldDef> fields = m_ricT->fieldDefs();
    for (const FieldDef &f : fields) {
        // Copies the columns both tables have; a Venditat column without a counterpart in the work
        // table stays unset.
        if (m_document->hasField(f.name))
            m_document->setValue(f.name, m_ricT->value(f.name));
    }
    // A cumulative receipt has no parts, and its header is written without this field. It is set
    // after the copy so that the copy cannot replace it.
    m_document->setValue(QStringLiteral("FRAZIONAMENTO"), 1);
    m_document->post();
    SaleDocumentInput in;
    in.sale = m_document.get();
    in.lines = m_ricD.get();
    return in;
}

// Clears the deferred count of a CASSA only when none of its operations is still deferred.
// Example: with one operation waiting on CASSA 1 and none on CASSA 2, only the count of CASSA 2
// goes to 0.
void TDmPrintRicevutePark::ResetCounters()
{
    m_cuvo.exec(
        QStringLiteral("UPDATE TAB_NUMV SET NR_OPNONSTAMPATE = 0 WHERE NR_OPNONSTAMPATE <> 0 AND "
                       "NOT EXISTS (SELECT 1 FROM Venditat v WHERE v.NR_OPNONSTAMPATE > 0 AND "
                       "v.CASSA = TAB_NUMV.CASSA)"));
    m_cuvo.flushTable(QStringLiteral("TAB_NUMV"));
}

} // namespace desk

namespace desk {

// Lists the printed documents of one type for a year, in number order, and returns how many there
// are. The year is that of DATAINSERIMENTO, not of the issue date.
int TDmPrintRicevutePark::OpenDocumentsToReprint(const QString &type, int year, int from, int to)
{
    // The number's column comes from this fixed pair, never from the caller's text.
    const bool invoices = type == QLatin1String("FA");
    if (!invoices && type != QLatin1String("RI"))
        throw DbError(operationMessage(QStringLiteral("TDmPrintRicevutePark"),
            QStringLiteral("OpenDocumentsToReprint"),
            QStringLiteral("tipo documento %1 sconosciuto").arg(type)));
    const QString number
        = invoices ? QStringLiteral("NUMEROFATTURA") : QStringLiteral("NUMERORICEVUTA");
    QString sql = QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, %1 FROM Venditat WHERE "
                                 "TIPODOCUMENTO = :T AND DOCUMENTOSTAMPATO = 'S' AND "
                                 "DATAINSERIMENTO >= :DA AND DATAINSERIMENTO < :A")
                      .arg(number);
    // Either limit above 0 turns the number filter on: 10 and 0 mean from 10 upwards, 0 and 50
    // mean up to 50, and 0 and 0 the whole year.
    if (from > 0 || to > 0)
        sql += QStringLiteral(" AND %1 >= :N1 AND %1 <= :N2").arg(number);
    sql += QStringLiteral(" ORDER BY %1, PROGRESSIVO, FRAZIONAMENTO").arg(number);
    m_ristampa->close();
    // The query object is reused, and N1 and N2 of an earlier call must not stay bound when the
    // new text does not have them.
    m_ristampa->clearParams();
    m_ristampa->setSql(sql);
    m_ristampa->setParam(QStringLiteral("T"), type);
    // The start is included and the end is not: for 2024, from midnight of 1 January 2024 up to
    // but not including midnight of 1 January 2025, so the last evening of the year is covered.
    m_ristampa->setParam(QStringLiteral("DA"), QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    m_ristampa->setParam(QStringLiteral("A"), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)));
    // Must stay the same condition as the one that adds the filter to the text, so that N1 and N2
    // are bound exactly when the query names them.
    if (from > 0 || to > 0) {
        m_ristampa->setParam(QStringLiteral("N1"), from);
        // Without an upper limit the largest int stands in for it, so one form of the filter
        // serves both cases.
        m_ristampa->setParam(QStringLiteral("N2"), to > 0 ? to : std::numeric_limits<int>::max());
    }
    m_ristampa->open();
    m_ristampa->first();
    return m_ristampa->recordCount();
}

} // namespace desk
