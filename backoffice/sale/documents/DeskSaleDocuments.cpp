/*
 * Builds and prints the back office's sale documents, and keeps the counters their numbers come
 * from. The constructor puts the desk layout into the shared printer engine; the load methods fill
 * a printer's record and then lay the desk rules over it. SaleInput opens a sale and returns the
 * input that DocumentText turns into text and PrintSaleDocument sends to a port. Both of these set
 * the caller's switches on the same layout first. MarkReceiptPrinted takes a number through
 * NextDocumentNumber and marks the sale inside one transaction.
 */
#include "DeskSaleDocuments.h"

#include "Database.h"
#include "Dataset.h"
#include "DbError.h"
#include "DocumentPages.h"
#include "IniFile.h"
#include "IniSections.h"
#include "InvoiceCounter.h"
#include "MLogWriter.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "RowWrite.h"
#include "SaleDocumentPrinter.h"
#include "SerialPort.h"
#include "SystemClock.h"
#include "TDmStampaVendita.h"
#include "Transaction.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <optional>
#include <stdexcept>

namespace desk {

namespace {

// How long NextDocumentNumber goes on after losing a number to another station; it is checked
// after a failed try, so at least one try is made.
constexpr qint64 CounterRetryMs = 5000;

} // namespace

// Members are built in the order the header declares them, not in the order written here: m_module
// and m_printers must stay declared before m_printer, which is built from both.
DeskSaleDocuments::DeskSaleDocuments(Database &cuvo, QObject *parent)
    : QObject(parent)
    , m_db(cuvo)
    , m_module(std::make_unique<TDmStampaVendita>(cuvo))
    , m_printer(std::make_unique<SaleDocumentPrinter>(m_printers, *m_module))
{
    auto layout = std::make_unique<DeskSaleDocumentLayout>(m_printers, *m_module);
    // Taken before the move, which leaves the local pointer empty. The printer holds the layout
    // from then on and m_layout only borrows it.
    m_layout = layout.get();
    m_printer->setLayout(std::move(layout));
    // The operator reads which printer failed; how, and on which page, goes to the event
    // log.
    m_printer->writeFailureText = [this](const QString &port, const QString &detail) {
        try {
            MLogWriter::Row row;
            row.procedura = ProgramFolder::programName();
            row.message = detail;
            (void)MLogWriter::Append(m_db, row);
        } catch (const std::exception &) {
            // The log is the lesser loss: the operator still reads the failure.
        }
        return QStringLiteral("Errore di scrittura su: ") + port;
    };
}

// Defined here, where the held classes are complete: the header only declares them, and a
// unique_ptr needs the full type to delete its object.
DeskSaleDocuments::~DeskSaleDocuments() = default;

// Must run after a load, because it overwrites fields of the record the load fills.
void DeskSaleDocuments::applyDeskRules(const IniFile &ini, DocPrinter which)
{
    const QString &section = which == DocPrinter::Documents ? IniSections::StampeDocumenti
                                                            : IniSections::StampeVenditaCP;
    // For either printer the request is turned off just when its key is absent; a key that is
    // present keeps what the load read.
    PrinterSettings &p = m_printers.printer(which);
    if (!ini.valueExists(section, QStringLiteral("StampaRichiestaFiscale")))
        p.StampaRichiestaFiscale = false;
    // Keys of the touch program's documents that the back office does not print.
    p.StampaCameriereTav = false;
    p.StampaMancia = false;
    p.StampaPreintesta = 1;
    p.StampaProgressivo = true;
    // Copied at each call, whichever printer was loaded, so the order of the two loads does not
    // matter: if the bill printer is loaded first, loading the documents printer repeats the copy
    // with the values just read.
    PrinterSettings &cp = m_printers.cpPrinter();
    const PrinterSettings &doc = m_printers.docPrinter();
    cp.StampaIntesta = doc.StampaIntesta;
    cp.StampaPrezziUnitari = doc.StampaPrezziUnitari;
    cp.StampaOraDoc = doc.StampaOraDoc;
}

void DeskSaleDocuments::LoadDocPrinterSettings(const IniFile &ini, SerialPort *port)
{
    m_printers.LoadDocPrinterSettings(ini, port, m_db);
    applyDeskRules(ini, DocPrinter::Documents);
}

void DeskSaleDocuments::LoadCPPrinterSettings(const IniFile &ini, SerialPort *port)
{
    m_printers.LoadCPPrinterSettings(ini, port, m_db);
    PrinterSettings &cp = m_printers.cpPrinter();
    // The COM1 default comes after the shared load, so the port settings are applied again and
    // ready takes the new outcome. With a null port just the record changes.
    if (!ini.valueExists(IniSections::StampeVenditaCP, QStringLiteral("PortaStampante"))) {
        cp.PortaStampante = QStringLiteral("COM1");
        if (port)
            cp.ready = m_printers.ApplyPortSettings(*port, DocPrinter::Bill, PortKind::Timed);
    }
    applyDeskRules(ini, DocPrinter::Bill);
}

// The input borrows the module's own datasets, and each call works on those same two: finish with
// one input before asking for the next.
SaleDocumentInput DeskSaleDocuments::SaleInput(int progressivo, int part)
{
    m_module->OpenSaleForPrint(progressivo);
    Query &sale = m_module->qryVenditat();
    // Besides checking that the part exists, locate leaves the sale dataset on its row, which is
    // the one to be printed.
    if (!sale.locate(QStringLiteral("FRAZIONAMENTO"), {part}))
        throw OperationError(
            QStringLiteral("Documento della vendita %1/%2 non trovato").arg(progressivo).arg(part));
    SaleDocumentInput in;
    in.sale = &sale;
    in.lines = &m_module->tblVenditad();
    return in;
}

// The switches stay on the layout until the next call of this method or PrintSaleDocument replaces
// them.
QStringList DeskSaleDocuments::DocumentText(
    const SaleDocumentInput &input, const DeskDocumentSwitches &switches)
{
    m_layout->switches = switches;
    DocumentLists lists;
    m_layout->Build(input, lists);
    return lists.header + lists.body + lists.footer;
}

void DeskSaleDocuments::PrintSaleDocument(const SaleDocumentInput &input,
    const DeskDocumentSwitches &switches, SerialPort &port, QTimer &timer)
{
    // The printer builds with this same layout, so the switches must be in place before it starts.
    m_layout->switches = switches;
    m_printer->PrintSaleDocument(input, port, timer);
}

// The operation name also chooses what an unknown type does: null returns an empty name, which
// NextDocumentNumber turns into 0, while a name raises an error that quotes it.
QString DeskSaleDocuments::counterTable(const QString &type, const char *operation) const
{
    if (type == QLatin1String("RI"))
        return QStringLiteral("Tab_numr");
    if (type == QLatin1String("FA"))
        return QStringLiteral("Tab_numf");
    if (!operation)
        return {};
    throw OperationError(QStringLiteral("Tipo documento (%1) sconosciuto in UnStampavendita.%2()")
                             .arg(type, QLatin1String(operation)));
}

// Takes a number by changing the counter row only if it still holds the value just read. Example:
// two stations read 41; the first writes 42, the second finds no row with 41, reads again and
// takes 43.
int DeskSaleDocuments::NextDocumentNumber(const QString &type)
{
    const QString table = counterTable(type, nullptr);
    if (table.isEmpty())
        return 0;
    // A sale invoice comes after every number customer invoices hold.
    if (type == QLatin1String("FA"))
        return InvoiceCounter::TakeSaleInvoiceNumber(
            m_db, m_invoiceDatabase ? m_invoiceDatabase() : nullptr);
    // The last row holds the last number. Another station may take the same number at
    // the same moment: the loser's update finds no row and it tries again, for a while.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Without a caller's transaction each pass opens its own. Within one, nothing is committed
        // here, so the number stands or falls with the caller's work.
        std::optional<Transaction> tx;
        if (!m_db.inTransaction())
            tx.emplace(m_db);
        QSqlQuery q
            = m_db.exec(QStringLiteral("select max(PROGRESSIVO) AS ULTIMO from %1").arg(table));
        // max() on an empty table still gives a row, with a null value; that null is what marks
        // the counter as empty.
        const QVariant last = q.next() ? q.value(QStringLiteral("ULTIMO")) : QVariant();
        // An empty counter starts from 1: a first document numbered 0 would clash with
        // "no number".
        int number = 1;
        bool taken = true;
        if (last.isNull()) {
            RowWrite::insertRow(m_db, table, {{QStringLiteral("PROGRESSIVO"), number}});
        } else {
            number = last.toInt() + 1;
            // The old value is the key of the update, so false means that another station changed
            // the row in between.
            taken = RowWrite::updateRow(m_db, table, {{QStringLiteral("PROGRESSIVO"), number}},
                {{QStringLiteral("PROGRESSIVO"), last}});
        }
        if (taken) {
            if (tx)
                tx->commit();
            m_db.flushTable(table);
            return number;
        }
        // Inside a caller's transaction a lost number raises at once, since this method cannot
        // restart a transaction it did not open.
        if (!tx || clock.elapsed() > CounterRetryMs)
            throw DbError(
                QStringLiteral("UnStampavendita.NextDocumentNumber: %1 cambiato da un'altra "
                               "postazione")
                    .arg(table));
    }
}

// The value is the last number used, not the next: with 99 for "RI", the next receipt is 100. It
// replaces the highest row, or makes the first one.
void DeskSaleDocuments::SetProgDocumento(const QString &type, int value)
{
    // This comes before the type check, so a negative value returns quietly even with an unknown
    // type.
    if (value < 0)
        return;
    const QString table = counterTable(type, "SetProgDocumento");
    std::optional<Transaction> tx;
    if (!m_db.inTransaction())
        tx.emplace(m_db);
    QSqlQuery q = m_db.exec(QStringLiteral("select max(PROGRESSIVO) AS ULTIMO from %1").arg(table));
    const QVariant last = q.next() ? q.value(QStringLiteral("ULTIMO")) : QVariant();
    if (last.isNull())
        RowWrite::insertRow(m_db, table, {{QStringLiteral("PROGRESSIVO"), value}});
    else
        RowWrite::updateRow(m_db, table, {{QStringLiteral("PROGRESSIVO"), value}},
            {{QStringLiteral("PROGRESSIVO"), last}});
    if (tx)
        tx->commit();
    m_db.flushTable(table);
}

// Reads without taking a number; an empty counter gives 0, because a null maximum converts to 0.
int DeskSaleDocuments::GetProgDocumento(const QString &type)
{
    const QString table = counterTable(type, "GetProgDocumento");
    QSqlQuery q = m_db.exec(QStringLiteral("select max(PROGRESSIVO) AS ULTIMO from %1").arg(table));
    return q.next() ? q.value(QStringLiteral("ULTIMO")).toInt() : 0;
}

QString DeskSaleDocuments::PrintingStatus(int number)
{
    return QStringLiteral("Stampa Ricevuta Nr. %1 in corso...").arg(number);
}

bool DeskSaleDocuments::MarkReceiptPrinted(
    int progressivo, int frazionamento, Dataset &operations, QString *status)
{
    const bool found = operations.locate(
        QStringLiteral("PROGRESSIVO;FRAZIONAMENTO"), {progressivo, frazionamento});
    int number = 0;
    if (found) {
        // The number and the mark in one transaction: a receipt never keeps a number the
        // counter does not, nor a counter a number no receipt has.
        const QString type = operations.value(QStringLiteral("TIPODOCUMENTO")).toString();
        {
            // NextDocumentNumber finds this transaction open and joins it: if the receipt number
            // is lost to another station it raises, and the mark below is not written.
            Transaction tx(m_db);
            number = NextDocumentNumber(type);
            RowWrite::updateRow(m_db, QStringLiteral("Venditat"),
                {{QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S")},
                    {QStringLiteral("NUMERORICEVUTA"), number},
                    {QStringLiteral("DATAEMISSIONEDOC"), SystemClock::now()},
                    {QStringLiteral("NR_OPNONSTAMPATE"), 0}},
                {{QStringLiteral("PROGRESSIVO"), progressivo},
                    {QStringLiteral("FRAZIONAMENTO"), frazionamento}});
            tx.commit();
        }
        // Placed after the inner block so that the flush comes once the transaction is committed
        // and closed.
        m_db.flushTable(QStringLiteral("Venditat"));
    }
    if (status)
        *status = PrintingStatus(number);
    return found;
}

} // namespace desk
