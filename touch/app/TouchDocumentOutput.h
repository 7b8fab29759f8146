#pragma once

#include "ReportOutput.h"
#include "SaleDocumentDevices.h"
#include "TDmStampaDocumento.h"
#include "TouchMessageKind.h"

#include <functional>
#include <memory>

class ConsumptionVouchers;
class CustomerDisplay;
class Database;
class ProgramIni;
class Dataset;
class QTimer;
class PrinterPort;
class SerialPort;

// The touch program's document printers: receipts, invoices and bills as serial text
// documents on the document printer and the bill printer of the back-office INI,
// written a page at a time (the bill printer's name as RawPrinterTarget reads it: COMn, a
// device, a file or a print queue); the page receipts and the A4 invoice through the report
// engine; the customer pole display and the consumption vouchers.
class TouchDocumentOutput : public SaleDocumentOutput {
public:
    // The page receipts and the A4 invoice go to `reports`.
    // ini: the INI files of the run (not owned), the printers' and display's settings.
    TouchDocumentOutput(ProgramIni &ini, Database &cuvo, ReportDevices &reports);
    ~TouchDocumentOutput() override;

    // The touch message box (kind, text).
    std::function<ModalResult(TouchMessageKind, const QString &)> messaggio;
    // The totals of a document on the pole display (the till's display module).
    std::function<void(const QString &, const QString &)> mostraTotali;

    // Where the page receipts and the A4 invoice go: the default printer, without
    // preview (tests write PDF files).
    ReportDestination pageDestination = ReportDestination::defaultPrinter();

    // The customer pole display of [Display Cliente] and its port.
    CustomerDisplay &display() const { return *m_devices.display; }
    SerialPort *displayPort() const;

    // The consumption vouchers of the order on the bill printer, one line per tick of
    // timer (reset to the bill printer's pacing); voucherNumber above 0 on every voucher.
    // A document still going out goes first: the vouchers follow when it is out.
    void PrintConsumptionVouchers(int voucherNumber, Dataset &order, QTimer &timer);

    bool DocumentPrinterConfigured() const override;
    bool BillPrinterConfigured() const override;
    void PrintSerialDocument(
        int numero, bool billPrinter, const QString &tipoConto, double restoBuono) override;
    void PrintPageReceipt(const QString &layout, int numero, const QString &tipoConto) override;
    void PrintA4Invoice(int numero) override;
    void OpenDrawerDocPrinter() override;
    bool Printing() const override;
    void ShowTotals(const QString &riga1, const QString &riga2) override;

private:
    ProgramIni &m_ini;
    Database &m_cuvo;
    ReportDevices &m_reports;
    // The document printer: a serial port COMn with its line settings, or a file, a
    // device or a print queue, as the bill printer.
    std::unique_ptr<PrinterPort> m_docPort;
    std::unique_ptr<PrinterPort> m_cpPort;
    // The port of the document going out.
    SerialPort *m_currentPort = nullptr;
    SaleDocumentDevices m_devices;
    std::unique_ptr<ConsumptionVouchers> m_vouchers;
};
