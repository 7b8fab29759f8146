#pragma once

#include "DocumentPages.h"
#include "SaleDocumentLayout.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class SaleDocPrinters;
class SerialPort;
class TDmStampaVendita;

// Prints sale documents on a text printer: builds the document (SaleDocumentLayout),
// cuts the body into pages, composes each page with its page-end codes and sends it.
// Two ways of sending, by the port's kind: one line per tick of a timer at the
// printer's pacing interval (PrintSaleDocument), so that a slow printer without flow
// control keeps up, or a page at a time (PrepareSaleDocumentComPort, then
// SendDocumentComPort).
//
// One document at a time: busy() is set from the build until the document ends. It
// ends with documentFinished, whose text is empty when every line went out and
// otherwise says why the printing stopped (a line that could not be written stops the
// document there; the caller shows the text).
class SaleDocumentPrinter : public QObject {
    Q_OBJECT
public:
    SaleDocumentPrinter(
        SaleDocPrinters &printers, TDmStampaVendita &module, QObject *parent = nullptr);
    ~SaleDocumentPrinter() override;

    DocumentLists &lists() { return m_lists; }
    const PageState &pageState() const { return m_state; }
    SaleDocumentLayout &layout() { return *m_layout; }
    // Another layout (a program whose documents differ in some blocks); owned.
    void setLayout(std::unique_ptr<SaleDocumentLayout> layout);
    bool busy() const { return m_busy; }
    QString lastError() const { return m_error; }

    // Run between two pages of single sheets: the operator puts in a new sheet.
    std::function<void()> newSheetPrompt;
    // What the end of a document that a failed write stopped reports, from the port's
    // configured name and the failure in full; unset, the failure in full.
    std::function<QString(const QString &port, const QString &detail)> writeFailureText;

    // Builds the document, opens the port when closed (a "CUSTOM" continuous form then
    // sends its paper advance), composes the first page and starts the timer, whose ticks
    // send the lines. Throws (and stays idle) when the document cannot be built or the
    // port not opened.
    void PrintSaleDocument(const SaleDocumentInput &input, SerialPort &port, QTimer &timer);
    // The same for a port written a page at a time: built, port opened, first page
    // composed; SendDocumentComPort sends it.
    void PrepareSaleDocumentComPort(const SaleDocumentInput &input, SerialPort &port);
    // Every page, each as a whole; false when a write failed (lastError says why). The
    // port stays open.
    [[nodiscard]] bool SendDocumentComPort(SerialPort &port);

    // One tick of the timer: the next line, or the end of the page.
    void SendNextDocumentLine();
    void ComposeDocumentPage();
    // Writes line index of the list, followed by CR LF unless it is the list's last line.
    // A closed port writes nothing and succeeds.
    [[nodiscard]] static bool SendDocumentLine(
        int index, SerialPort &port, const QStringList &list);

signals:
    void documentFinished(const QString &error);

private:
    void build(const SaleDocumentInput &input, SerialPort &port);
    // The end of the page just sent: false when the document is done.
    bool pageDone();
    void finish(const QString &error);
    void writeFailed(const SerialPort &port, const QString &detail);
    // The hourglass while a document goes out: the program keeps serving its events
    // between the lines, and the operator sees that it is printing.
    void showHourglass();
    void restoreHourglass();

    SaleDocPrinters &m_printers;
    std::unique_ptr<SaleDocumentLayout> m_layout;
    DocumentLists m_lists;
    PageState m_state;
    SerialPort *m_port = nullptr;
    QPointer<QTimer> m_timer;
    QMetaObject::Connection m_tick;
    bool m_busy = false;
    bool m_hourglass = false;
    QString m_error;
};
