#pragma once

#include "SaleDocumentLayout.h"

#include <QObject>
#include <QString>
#include <memory>

class Database;
class MemTable;
class Query;
class Table;

namespace desk {

class DeskSaleDocuments;

// The data of "Stampa ricevute accantonate": the receipts registered without printing
// (Venditat rows with a deferred number NR_OPNONSTAMPATE), printed one by one, or as one
// cumulative receipt per badge or voucher customer built in the station's work tables
// (CLIENTERICCUMULATIVAT, RICEVUTACUMULATIVAT, RICEVUTACUMULATIVAD of the temporary
// database), and the tills' deferred counters (TAB_NUMV).
//
// A till's counter goes back to 0 only when none of its deferred operations is left:
// those paid only in cash, which no cumulative receipt takes, keep their numbers and
// the counter, so the exit question still lists them and no deferred number repeats.
class TDmPrintRicevutePark : public QObject {
    Q_OBJECT
public:
    // temp: the station's temporary database with the work tables. operatorName: the
    // audit stamp of the work tables' rows.
    TDmPrintRicevutePark(Database &cuvo, Database &temp, DeskSaleDocuments &docs, int cassa,
        const QString &operatorName, QObject *parent = nullptr);
    ~TDmPrintRicevutePark() override;

    // Every deferred operation, in deferred-number order; open on its first row. The
    // count of its rows.
    int OpenSingle();
    Query &QyRicevuteSingole() const { return *m_singole; }

    // The cumulative receipts of the deferred operations paid with a badge or a voucher:
    // one per customer (the badge customer, else the voucher customer), its lines the
    // operations' lines summed by article and unit price. Each receipt takes the next
    // receipt number and its operations are marked printed with it, in one transaction
    // with the numbers, so a failure leaves the counter, the operations and their
    // deferred numbers as they were. Returns the number of receipts, the work tables on
    // their first rows.
    int BuildCumulative();
    Table &TtRicCumulativaT() const { return *m_ricT; }
    Table &TtRicCumulativaD() const { return *m_ricD; }
    // The document of the current cumulative receipt: its row in the shape of a
    // Venditat header, as the document layout reads it, and its lines.
    SaleDocumentInput CumulativeInput();

    // Every till whose deferred operations are all printed gets its counter back to 0.
    void ResetCounters();

    // The receipts ("RI") or invoices ("FA") of the year whose number lies in the range
    // (every one when from and to are 0), in number order, open on the first; their count.
    int OpenDocumentsToReprint(const QString &type, int year, int from, int to);
    Query &QyRistampa() const { return *m_ristampa; }

private:
    Database &m_cuvo;
    Database &m_temp;
    DeskSaleDocuments &m_docs;
    int m_cassa;
    QString m_operator;
    std::unique_ptr<Query> m_singole;
    std::unique_ptr<Query> m_ristampa;
    std::unique_ptr<Table> m_clienti;
    std::unique_ptr<Table> m_ricT;
    std::unique_ptr<Table> m_ricD;
    std::unique_ptr<MemTable> m_document;
};

} // namespace desk
