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
    int progressivo = 0;
    int frazionamento = 0;
    int clienteBadge = 0;
    int clienteBuono = 0;
    double importo = 0, importoNetto = 0, impBuono = 0, impBadge = 0, impContanti = 0, impEuro = 0;
    // The badge customer, else the voucher customer, else 0.
    int cliente() const { return clienteBadge != 0 ? clienteBadge : clienteBuono; }
};

// A line of a cumulative receipt: an article at one unit price.
struct ReceiptLine {
    int articolo = 0;
    double prezzo = 0;
    QString descrizione;
    double quantita = 0;
    double importo = 0;
};

struct Receipt {
    QList<Operation> operations;
    std::vector<ReceiptLine> lines;
    int numero = 0;
};

// Unit prices closer than this are the same price.
constexpr double kPriceTolerance = 0.000001;

const QString kOperations = QStringLiteral(
    "SELECT PROGRESSIVO, FRAZIONAMENTO, CLIENTEBUONO, CLIENTEBADGE, IMPBADGE, IMPBUONO, "
    "IMPCONTANTI, IMPORTO, IMPORTONETTO, IMPEURO FROM Venditat WHERE NR_OPNONSTAMPATE > 0 AND "
    "(IMPBUONO <> 0 OR IMPBADGE <> 0) ORDER BY CLIENTEBUONO, CLIENTEBADGE");

QList<Operation> deferredOperations(Database &cuvo)
{
    QList<Operation> ops;
    QSqlQuery q = cuvo.exec(kOperations);
    while (q.next()) {
        const auto d = [&q](const char *f) { return q.value(QLatin1String(f)).toDouble(); };
        const auto i = [&q](const char *f) { return q.value(QLatin1String(f)).toInt(); };
        ops.append({i("PROGRESSIVO"), i("FRAZIONAMENTO"), i("CLIENTEBADGE"), i("CLIENTEBUONO"),
            d("IMPORTO"), d("IMPORTONETTO"), d("IMPBUONO"), d("IMPBADGE"), d("IMPCONTANTI"),
            d("IMPEURO")});
    }
    return ops;
}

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
        auto it = std::find_if(lines.begin(), lines.end(), [&](const ReceiptLine &l) {
            return l.articolo == articolo && std::fabs(l.prezzo - prezzo) <= kPriceTolerance;
        });
        if (it == lines.end()) {
            lines.push_back({articolo, prezzo, QString(), 0, 0});
            it = lines.end() - 1;
        }
        it->descrizione = q.value(QStringLiteral("DESCRIZIONE")).toString();
        it->quantita += quantita;
        it->importo += quantita * it->prezzo;
    }
}

} // namespace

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
    if (const TableDef *header
        = Catalogue::instance().table(QLatin1String(Alias::Mat), QStringLiteral("Venditat"))) {
        for (const FieldDef &f : header->fields)
            m_document->addField(f.name, f.kind, f.size);
    }
    m_singole->setSql(QStringLiteral(
        "SELECT * FROM Venditat WHERE NR_OPNONSTAMPATE > 0 ORDER BY NR_OPNONSTAMPATE"));
    m_ricD->setIndexFieldNames(QStringLiteral("PROGRESSIVO;ARTICOLO;PREZZOUNITARIO"));
}

TDmPrintRicevutePark::~TDmPrintRicevutePark() = default;

int TDmPrintRicevutePark::OpenSingle()
{
    m_singole->close();
    m_singole->open();
    m_singole->first();
    return m_singole->recordCount();
}

int TDmPrintRicevutePark::BuildCumulative()
{
    const QList<Operation> ops = deferredOperations(m_cuvo);
    // One receipt per customer, in customer order; operations without either customer
    // (paid with a badge or voucher of nobody) make the receipt of customer 0.
    QList<Receipt> receipts;
    {
        QList<Operation> sorted = ops;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const Operation &a, const Operation &b) { return a.cliente() < b.cliente(); });
        for (const Operation &op : sorted) {
            if (receipts.isEmpty() || receipts.last().operations.first().cliente() != op.cliente())
                receipts.append(Receipt {});
            receipts.last().operations.append(op);
            addLines(m_cuvo, op, receipts.last().lines);
        }
    }

    const QDateTime now = SystemClock::now();
    try {
        // The numbers and the marks of the operations commit together, after the work
        // tables hold every receipt: a failure on the way leaves everything deferred.
        Transaction numbers(m_cuvo);
        for (Receipt &r : receipts) {
            r.numero = m_docs.NextDocumentNumber(QStringLiteral("RI"));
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
        for (const char *table :
            {"CLIENTERICCUMULATIVAT", "RICEVUTACUMULATIVAT", "RICEVUTACUMULATIVAD"})
            m_temp.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (Table *t : {m_clienti.get(), m_ricT.get(), m_ricD.get()}) {
            t->close();
            t->open();
        }
        int progressivo = 0;
        for (const Receipt &r : receipts) {
            ++progressivo;
            double importo = 0, netto = 0, buono = 0, badge = 0, contanti = 0, euro = 0;
            for (const Operation &op : r.operations) {
                m_clienti->append();
                m_clienti->setValue(QStringLiteral("PROGRESSIVO"), op.progressivo);
                m_clienti->setValue(QStringLiteral("FRAZIONAMENTO"), op.frazionamento);
                m_clienti->setValue(QStringLiteral("CLIENTE"), op.cliente());
                m_clienti->setValue(QStringLiteral("CLIENTEBADGE"), op.clienteBadge);
                m_clienti->setValue(QStringLiteral("CLIENTEBUONO"), op.clienteBuono);
                m_clienti->setValue(QStringLiteral("IMPORTO"), op.importo);
                m_clienti->setValue(QStringLiteral("IMPORTONETTO"), op.importoNetto);
                m_clienti->setValue(QStringLiteral("IMPBUONO"), op.impBuono);
                m_clienti->setValue(QStringLiteral("IMPBADGE"), op.impBadge);
                m_clienti->setValue(QStringLiteral("IMPCONTANTI"), op.impContanti);
                m_clienti->setValue(QStringLiteral("IMPEURO"), op.impEuro);
                AuditStamp::stamp(*m_clienti, m_operator);
                m_clienti->post();
                importo += op.importo;
                netto += op.importoNetto;
                buono += op.impBuono;
                badge += op.impBadge;
                contanti += op.impContanti;
                euro += op.impEuro;
            }
            const Operation &first = r.operations.first();
            m_ricT->append();
            m_ricT->setValue(QStringLiteral("PROGRESSIVO"), progressivo);
            m_ricT->setValue(QStringLiteral("DATAINSERIMENTO"), now);
            m_ricT->setValue(QStringLiteral("CASSA"), m_cassa);
            m_ricT->setValue(QStringLiteral("CLIENTEBADGE"), first.clienteBadge);
            m_ricT->setValue(QStringLiteral("CLIENTEBUONO"), first.clienteBuono);
            m_ricT->setValue(QStringLiteral("TIPOCONTO"), QStringLiteral("NO"));
            m_ricT->setValue(QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S"));
            m_ricT->setValue(QStringLiteral("TIPODOCUMENTO"), QStringLiteral("RI"));
            m_ricT->setValue(QStringLiteral("NUMERORICEVUTA"), r.numero);
            m_ricT->setValue(QStringLiteral("DATAEMISSIONEDOC"), now);
            m_ricT->setValue(QStringLiteral("IMPORTO"), importo);
            m_ricT->setValue(QStringLiteral("IMPORTONETTO"), netto);
            m_ricT->setValue(QStringLiteral("IMPBUONO"), buono);
            m_ricT->setValue(QStringLiteral("IMPBADGE"), badge);
            m_ricT->setValue(QStringLiteral("IMPCONTANTI"), contanti);
            m_ricT->setValue(QStringLiteral("SUBTOTALE"), contanti);
            m_ricT->setValue(QStringLiteral("IMPEURO"), euro);
            AuditStamp::stamp(*m_ricT, m_operator);
            m_ricT->post();
            for (const ReceiptLine &l : r.lines) {
                m_ricD->append();
                m_ricD->setValue(QStringLiteral("PROGRESSIVO"), progressivo);
                m_ricD->setValue(QStringLiteral("ARTICOLO"), l.articolo);
                m_ricD->setValue(QStringLiteral("PREZZOUNITARIO"), l.prezzo);
                m_ricD->setValue(QStringLiteral("DESCRIZIONE"), l.descrizione);
                m_ricD->setValue(QStringLiteral("QTAORDINATA"), l.quantita);
                m_ricD->setValue(QStringLiteral("IMPORTOTOTALE"), l.importo);
                AuditStamp::stamp(*m_ricD, m_operator);
                m_ricD->post();
            }
        }
        work.commit();
        numbers.commit();
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmPrintRicevutePark"),
            QStringLiteral("BuildCumulative"),
            QStringLiteral("ricevute cumulative non preparate, le operazioni restano da stampare"),
            e);
    }
    m_cuvo.flushTable(QStringLiteral("Venditat"));
    m_ricT->refresh();
    m_ricT->first();
    m_ricD->refresh();
    return int(receipts.size());
}

SaleDocumentInput TDmPrintRicevutePark::CumulativeInput()
{
    const int progressivo = m_ricT->value(QStringLiteral("PROGRESSIVO")).toInt();
    m_ricD->refreshRange({progressivo}, {progressivo});
    m_ricD->first();
    m_document->close();
    m_document->open();
    m_document->append();
    const QList<FieldDef> fields = m_ricT->fieldDefs();
    for (const FieldDef &f : fields) {
        if (m_document->hasField(f.name))
            m_document->setValue(f.name, m_ricT->value(f.name));
    }
    m_document->setValue(QStringLiteral("FRAZIONAMENTO"), 1);
    m_document->post();
    SaleDocumentInput in;
    in.sale = m_document.get();
    in.lines = m_ricD.get();
    return in;
}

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
    if (from > 0 || to > 0)
        sql += QStringLiteral(" AND %1 >= :N1 AND %1 <= :N2").arg(number);
    sql += QStringLiteral(" ORDER BY %1, PROGRESSIVO, FRAZIONAMENTO").arg(number);
    m_ristampa->close();
    m_ristampa->clearParams();
    m_ristampa->setSql(sql);
    m_ristampa->setParam(QStringLiteral("T"), type);
    m_ristampa->setParam(QStringLiteral("DA"), QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    m_ristampa->setParam(QStringLiteral("A"), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)));
    if (from > 0 || to > 0) {
        m_ristampa->setParam(QStringLiteral("N1"), from);
        m_ristampa->setParam(QStringLiteral("N2"), to > 0 ? to : std::numeric_limits<int>::max());
    }
    m_ristampa->open();
    m_ristampa->first();
    return m_ristampa->recordCount();
}

} // namespace desk
