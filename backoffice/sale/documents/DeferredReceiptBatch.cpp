/*
 * Prints a run of receipts one at a time, moved on by the printer's signal rather than by a loop.
 * Start fixes the work list, connects documentFinished and starts the first document; each
 * finished document then leads to the next startCurrent or to end. Single and Reprint walk the
 * stored keys by m_index, while Cumulative walks the dataset's own cursor. m_running tells whether
 * a finished document belongs to a batch in progress.
 */
#include "DeferredReceiptBatch.h"

#include "Dataset.h"
#include "DeskSaleDocuments.h"
#include "OperationError.h"
#include "Query.h"
#include "SaleDocumentPrinter.h"
#include "SerialPort.h"
#include "TDmStampaVendita.h"

#include <QTimer>
#include <stdexcept>

namespace desk {

DeferredReceiptBatch::DeferredReceiptBatch(
    DeskSaleDocuments &docs, DeskSalePrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_prompter(prompter)
{
}

// The prompt captures this, so it is removed before the object goes; otherwise the printer would
// keep a callback into a destroyed batch.
DeferredReceiptBatch::~DeferredReceiptBatch()
{
    disconnect(m_done);
    m_docs.printer().newSheetPrompt = nullptr;
}

SaleDocumentInput DeferredReceiptBatch::saleInput(int progressivo, int part)
{
    return m_docs.SaleInput(progressivo, part);
}

void DeferredReceiptBatch::Start(
    Mode mode, Dataset &receipts, int remaining, SerialPort &port, QTimer &timer)
{
    m_mode = mode;
    m_receipts = &receipts;
    m_port = &port;
    m_timer = &timer;
    m_remaining = remaining;
    m_keys.clear();
    m_index = 0;
    // Collecting the keys leaves the dataset at its end, so Single and Reprint must work from
    // m_keys afterwards. Cumulative keeps the cursor where the caller put it.
    if (mode != Mode::Cumulative) {
        for (; !receipts.eof(); receipts.next())
            m_keys.append({receipts.value(QStringLiteral("PROGRESSIVO")).toInt(),
                receipts.value(QStringLiteral("FRAZIONAMENTO")).toInt()});
        if (m_keys.isEmpty())
            throw OperationError(
                QStringLiteral("DeferredReceiptBatch: nessuna ricevuta da stampare"));
    }
    SaleDocumentPrinter &printer = m_docs.printer();
    printer.newSheetPrompt = [this] {
        m_prompter.Information(
            QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    disconnect(m_done);
    m_done = connect(&printer, &SaleDocumentPrinter::documentFinished, this,
        &DeferredReceiptBatch::documentFinished);
    // Set before the first document starts, because documentFinished ignores signals while this is
    // false.
    m_running = true;
    try {
        startCurrent();
    } catch (...) {
        // A failed start reaches the caller as an exception; finished is not emitted for it.
        m_running = false;
        disconnect(m_done);
        throw;
    }
}

void DeferredReceiptBatch::startCurrent()
{
    Dataset &receipts = *m_receipts;
    DeskDocumentSwitches switches;
    if (m_mode == Mode::Reprint) {
        switches.fromSaleLines = true;
        switches.operationNumber = true;
    } else if (m_mode == Mode::Single) {
        switches.fromSaleLines = false;
        switches.operationNumber = true;
    } else {
        switches.fromSaleLines = false;
        switches.badgeTotals = true;
        switches.operationNumber = false;
        emit statusChanged(DeskSaleDocuments::PrintingStatus(
            receipts.value(QStringLiteral("NUMERORICEVUTA")).toInt()));
    }
    // inputOf, when set, wins in each mode and reads the dataset's current row.
    const SaleDocumentInput in = inputOf ? inputOf(receipts)
        : m_mode != Mode::Cumulative
        ? saleInput(m_keys.at(m_index).first, m_keys.at(m_index).second)
        : saleInput(receipts.value(QStringLiteral("PROGRESSIVO")).toInt(),
            receipts.value(QStringLiteral("FRAZIONAMENTO")).toInt());
    m_docs.PrintSaleDocument(in, switches, *m_port, *m_timer);
}

// The state is reset and the port closed before finished goes out, so a slot connected to it sees
// running() false.
void DeferredReceiptBatch::end(bool completed, const QString &error)
{
    m_running = false;
    disconnect(m_done);
    m_docs.printer().newSheetPrompt = nullptr;
    if (m_port)
        m_port->close();
    emit finished(completed, error);
}

void DeferredReceiptBatch::documentFinished(const QString &error)
{
    if (!m_running)
        return;
    if (!error.isEmpty()) {
        end(false, error);
        return;
    }
    Dataset &receipts = *m_receipts;
    const bool singleSheets = !m_docs.printers().working().ModuloContinuo;
    try {
        if (m_mode == Mode::Cumulative) {
            // Abort returns before next() and before the count drops, so the same row prints again
            // and remaining stays as it was.
            if (!receipts.eof()
                && !m_prompter.OkOrAbort(
                    QStringLiteral("Premere OK per continuare o ABORT per ristampare"))) {
                startCurrent(); // the same receipt again, from its first line
                return;
            }
            receipts.next();
            emit remainingChanged(--m_remaining);
            if (receipts.eof()) {
                end(true, QString());
                return;
            }
            startCurrent();
            return;
        }
        // With three keys, the index goes to 1, 2 and 3 as documents end, and 3 closes the batch.
        ++m_index;
        emit remainingChanged(--m_remaining);
        if (m_index >= m_keys.size()) {
            end(true, QString());
            return;
        }
        if (singleSheets)
            m_prompter.Information(QStringLiteral(
                "Inserire un foglio nuovo nella stampante per la prossima ricevuta e premere OK"));
        if (m_mode == Mode::Reprint) {
            startCurrent();
            return;
        }
        QString status;
        const auto [progressivo, part] = m_keys.at(m_index);
        // Numbering comes before printing, so the document read by startCurrent already carries
        // its number. The first receipt skips this step because the caller numbered it.
        const bool found = m_docs.MarkReceiptPrinted(progressivo, part, receipts, &status);
        emit statusChanged(status);
        if (!found) {
            end(false, QStringLiteral("Ricevuta %1/%2 non trovata").arg(progressivo).arg(part));
            return;
        }
        startCurrent();
    } catch (const std::exception &e) {
        // Nothing above this slot could handle the exception, so it becomes the error text of
        // finished.
        end(false, QString::fromUtf8(e.what()));
    }
}

} // namespace desk
