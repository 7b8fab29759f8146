/*
 * Takes one sale document at a time from its built line lists to the serial port. build() fills
 * the lists, counts the pages, opens the port and composes page one; then either the timer ticks
 * or the loop in SendDocumentComPort write m_lists.send. Both call pageDone() after a pass, which
 * rewinds for the repeat of a custom form, composes the next page or ends the document. m_state
 * holds the position between calls, and the port is kept by plain pointer, so it has to outlive
 * the document.
 */
#include "SaleDocumentPrinter.h"

#include "OperationError.h"
#include "PrinterText.h"
#include "SaleDocPrinters.h"
#include "SerialPort.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <stdexcept>

namespace {

} // namespace

SaleDocumentPrinter::SaleDocumentPrinter(
    SaleDocPrinters &printers, TDmStampaVendita &module, QObject *parent)
    : QObject(parent)
    , m_printers(printers)
    , m_layout(std::make_unique<SaleDocumentLayout>(printers, module))
{
}

SaleDocumentPrinter::~SaleDocumentPrinter()
{
    // The override cursor belongs to the application, so a printer destroyed in mid-document has
    // to take its own one off.
    restoreHourglass();
}

void SaleDocumentPrinter::showHourglass()
{
    // Without a QGuiApplication there is no cursor to set. Qt stacks override cursors, so the flag
    // keeps this object to one push and one matching restore.
    if (m_hourglass || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_hourglass = true;
}

void SaleDocumentPrinter::restoreHourglass()
{
    if (!m_hourglass)
        return;
    m_hourglass = false;
    QGuiApplication::restoreOverrideCursor();
}

// A null layout is ignored, which keeps m_layout usable for build() and layout(). The replaced
// layout is destroyed here, and references taken from layout() end with it.
void SaleDocumentPrinter::setLayout(std::unique_ptr<SaleDocumentLayout> layout)
{
    if (layout)
        m_layout = std::move(layout);
}

void SaleDocumentPrinter::build(const SaleDocumentInput &input, SerialPort &port)
{
    // Tested before anything changes, so that a refused document leaves the lists and position of
    // the running one alone.
    if (m_busy)
        throwFailure(QStringLiteral("SaleDocumentPrinter"), QStringLiteral("PrintSaleDocument"),
            QStringLiteral("un altro documento è in stampa"));
    m_error.clear();
    m_layout->Build(input, m_lists);
    const PrinterSettings &w = m_printers.working();
    m_state = CountPages(m_lists, w);
    // A port that is already open is used as it stands and gets no paper advance. One opened here
    // is closed again if the advance cannot be written.
    if (!port.isOpen()) {
        if (!port.open())
            throwFailure(QStringLiteral("SaleDocumentPrinter"), QStringLiteral("PrintSaleDocument"),
                QStringLiteral("porta della stampante non aperta, %1").arg(port.errorString()));
        if (w.customForm() && !w.codes.SAVANZA.isEmpty() && !port.write(w.codes.SAVANZA)) {
            const QString error = port.errorString();
            port.close();
            throwFailure(QStringLiteral("SaleDocumentPrinter"), QStringLiteral("PrintSaleDocument"),
                QStringLiteral("stampante non raggiungibile, %1").arg(error));
        }
    }
    m_port = &port;
    m_state.sendIndex = -1;
    m_state.firstPass = true;
    m_layout->AppendPageLine(m_lists.header, 1, m_state.pageCount);
    ComposeDocumentPage();
    // Set only once the first page is composed: an exception from a step above leaves the printer
    // idle.
    m_busy = true;
    showHourglass();
}

void SaleDocumentPrinter::PrintSaleDocument(
    const SaleDocumentInput &input, SerialPort &port, QTimer &timer)
{
    build(input, port);
    if (m_tick)
        disconnect(m_tick);
    m_timer = &timer;
    m_tick = connect(&timer, &QTimer::timeout, this, &SaleDocumentPrinter::SendNextDocumentLine);
    timer.start();
}

void SaleDocumentPrinter::PrepareSaleDocumentComPort(
    const SaleDocumentInput &input, SerialPort &port)
{
    build(input, port);
}

void SaleDocumentPrinter::ComposeDocumentPage()
{
    ::ComposeDocumentPage(m_state, m_lists, m_printers.working());
}

bool SaleDocumentPrinter::SendDocumentLine(int index, SerialPort &port, const QStringList &list)
{
    if (!port.isOpen())
        return true;
    QByteArray bytes = PrinterText::bytes(list.at(index));
    if (index < list.size() - 1)
        bytes += "\r\n";
    return port.write(bytes);
}

// Decides what follows a pass over m_lists.send. With a custom form the first pass is followed by
// a repeat, so 2 pages take 4 passes; otherwise the next page is composed, or false is returned
// after the last. True means that the list is to be sent from its start again.
bool SaleDocumentPrinter::pageDone()
{
    const PrinterSettings &w = m_printers.working();
    QStringList &send = m_lists.send;
    if (w.customForm() && m_state.firstPass) {
        // The form is sent a second time, its first line moved to the end.
        m_state.firstPass = false;
        // The last entry is overwritten, not kept: A, B, C, D becomes an empty line, B, C, A, and
        // the cut and drawer codes, where set, follow it. The list must not be empty.
        send.last() = send.first();
        send.first().clear();
        if (!w.codes.STAGLIO.isEmpty())
            send.append(PrinterText::codes(w.codes.STAGLIO));
        if (!w.codes.SCASSETTO.isEmpty())
            send.append(PrinterText::codes(w.codes.SCASSETTO));
        m_state.sendIndex = -1;
        return true;
    }
    m_state.firstPass = true;
    if (m_state.page >= m_state.pageCount)
        return false;
    ++m_state.page;
    // Two entries make room for the new page line. Anything appended to the header after the page
    // line in build() would be removed here in its place.
    m_lists.header.removeLast();
    m_lists.header.removeLast();
    m_layout->AppendPageLine(m_lists.header, m_state.page, m_state.pageCount);
    ComposeDocumentPage();
    if (!w.ModuloContinuo && newSheetPrompt) {
        // The operator answers with the normal cursor.
        restoreHourglass();
        newSheetPrompt();
        showHourglass();
    }
    m_state.sendIndex = -1;
    return true;
}

void SaleDocumentPrinter::SendNextDocumentLine()
{
    // A tick without a document only stops the timer. The timer is held by a QPointer, which
    // becomes null if its owner destroys it, hence the test before each use.
    if (!m_busy || !m_port) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    SerialPort &port = *m_port;
    if (!port.isOpen()) {
        // Closed under the document: what is left would be lost without a word.
        if (m_timer)
            m_timer->stop();
        finish(QStringLiteral(
            "SaleDocumentPrinter.SendNextDocumentLine: porta della stampante chiusa a pagina %1")
                   .arg(m_state.page));
        return;
    }
    // One tick writes at most one line. A page of 40 lines takes 41 ticks: 40 writes at indexes 0
    // to 39, then one that finds the list at its end and goes on to pageDone().
    if (m_state.sendIndex < m_lists.send.size() - 1) {
        ++m_state.sendIndex;
        if (!SendDocumentLine(m_state.sendIndex, port, m_lists.send)) {
            const QString error = port.errorString();
            if (m_timer)
                m_timer->stop();
            port.close();
            writeFailed(port,
                QStringLiteral(
                    "SaleDocumentPrinter.SendNextDocumentLine: stampa interrotta a pagina %1, %2")
                    .arg(m_state.page)
                    .arg(error));
        }
        return;
    }
    // Read before pageDone() clears firstPass. The timer rests while a new page is prepared,
    // because the sheet prompt may serve events and a tick would then re-enter with the page half
    // set up; a repeat shows no prompt and keeps the timer running.
    const bool repeat = m_printers.working().customForm() && m_state.firstPass;
    if (!repeat && m_timer)
        m_timer->stop();
    if (pageDone()) {
        if (!repeat && m_timer)
            m_timer->start();
        return;
    }
    QString error;
    if (!port.flush())
        error = QStringLiteral(
            "SaleDocumentPrinter.SendNextDocumentLine: documento non consegnato, %1")
                    .arg(port.errorString());
    port.close();
    finish(error);
}

bool SaleDocumentPrinter::SendDocumentComPort(SerialPort &port)
{
    // With no document prepared, false comes back without a signal, and lastError() keeps its
    // former text.
    if (!m_busy)
        return false;
    m_port = &port;
    for (;;) {
        for (const QString &line : std::as_const(m_lists.send)) {
            // Here the last line of a page gets its CR LF too, unlike in SendDocumentLine.
            if (!port.write(PrinterText::bytes(line) + "\r\n")) {
                const QString error = port.errorString();
                port.close();
                writeFailed(port,
                    QStringLiteral("SaleDocumentPrinter.SendDocumentComPort: stampa interrotta a "
                                   "pagina %1, %2")
                        .arg(m_state.page)
                        .arg(error));
                return false;
            }
        }
        m_state.sendIndex = int(m_lists.send.size());
        if (!pageDone())
            break;
    }
    // The port stays open; what a print queue gathered goes out now.
    if (!port.flush()) {
        finish(
            QStringLiteral("SaleDocumentPrinter.SendDocumentComPort: documento non consegnato, %1")
                .arg(port.errorString()));
        return false;
    }
    finish(QString());
    return true;
}

// The state is cleared before the signal goes out, so a slot of documentFinished can already start
// the next document.
void SaleDocumentPrinter::finish(const QString &error)
{
    m_busy = false;
    restoreHourglass();
    m_error = error;
    if (m_tick)
        disconnect(m_tick);
    m_tick = {};
    emit documentFinished(error);
}

void SaleDocumentPrinter::writeFailed(const SerialPort &port, const QString &detail)
{
    finish(writeFailureText ? writeFailureText(port.settings().deviceName, detail) : detail);
}
