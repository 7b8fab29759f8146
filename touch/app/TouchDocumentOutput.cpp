/*
 * Prints sales in two ways: as raw documents on one of two ports set up from the back-office INI,
 * and as page reports for receipts and A4 invoices. The devices object holds the printers, display
 * and sale data that these paths share. Consumption vouchers go to the bill port, and a run asked
 * for while something is printing is put off until a finish signal. The caller gets messages and
 * totals through callbacks, which may be unset.
 */
#include "TouchDocumentOutput.h"

#include "ConsumptionVouchers.h"
#include "CustomerDisplay.h"
#include "Database.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PrinterPort.h"
#include "Query.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"
#include "TRpRicevuta.h"
#include "TRrFattura.h"
#include "Table.h"
#include "UApplication.h"

#include <stdexcept>

TouchDocumentOutput::TouchDocumentOutput(ProgramIni &ini, Database &cuvo, ReportDevices &reports)
    : m_ini(ini)
    , m_cuvo(cuvo)
    , m_reports(reports)
    , m_docPort(std::make_unique<PrinterPort>())
    , m_cpPort(std::make_unique<PrinterPort>())
    , m_devices(cuvo)
{
    // A new sheet is asked for only where a printer takes sheets one by one: a file or a
    // print queue takes the whole document.
    m_devices.printer->newSheetPrompt = [this] {
        // Read when the prompt is asked for, since the port changes with the document. Before the
        // first PrintSerialDocument there is no current port, the kind is None and nothing is
        // asked.
        const RawPrinterTarget::Kind kind = m_currentPort
            ? RawPrinterTarget::parse(m_currentPort->settings().deviceName).kind
            : RawPrinterTarget::Kind::None;
        if (kind != RawPrinterTarget::Kind::SerialPort && kind != RawPrinterTarget::Kind::Device)
            return;
        if (messaggio)
            messaggio(TouchMessageKind::Informazione,
                QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    // Without a back-office INI neither port nor the display is loaded, and construction still
    // goes on.
    if (IniFile *backOffice = ini.GetBackOfficeIni()) {
        m_devices.printers->LoadDocPrinterSettingsComPort(*backOffice, m_docPort.get(), cuvo);
        m_devices.printers->LoadCPPrinterSettingsComPort(*backOffice, m_cpPort.get(), cuvo);
        m_devices.display->LoadCustomerDisplaySettings(*backOffice, m_devices.displayPort.get());
    }
    m_vouchers = std::make_unique<ConsumptionVouchers>(*m_devices.printers, cuvo);
}

SerialPort *TouchDocumentOutput::displayPort() const
{
    return m_devices.displayPort.get();
}

void TouchDocumentOutput::PrintConsumptionVouchers(int voucherNumber, Dataset &order, QTimer &timer)
{
    // A document or an earlier voucher run still going out goes first; the vouchers
    // follow when it is out.
    if (Printing()) {
        // The waiting object limits the retry to one run: riprova deletes it, and its connection
        // goes with it. As a child of m_vouchers it also dies with the vouchers, so no retry
        // outlives them. The order and timer are held by reference and must live until the retry.
        auto *attesa = new QObject(m_vouchers.get());
        const auto riprova = [this, attesa, voucherNumber, &order, &timer] {
            attesa->deleteLater();
            PrintConsumptionVouchers(voucherNumber, order, timer);
        };
        // With both busy, the document is waited for first; the retry checks Printing() again and
        // then waits for the vouchers. The queued connection runs the retry from the event loop,
        // after the signal's sender has returned.
        if (m_devices.printer->busy())
            QObject::connect(m_devices.printer.get(), &SaleDocumentPrinter::documentFinished,
                attesa, riprova, Qt::QueuedConnection);
        else
            QObject::connect(m_vouchers.get(), &ConsumptionVouchers::vouchersFinished, attesa,
                riprova, Qt::QueuedConnection);
        return;
    }
    m_devices.printers->ResetCPPrintTimer(timer);
    m_vouchers->PrintConsumptionVouchers(voucherNumber, order, *m_cpPort, timer);
}

// Defined here, where the classes held by unique_ptr are complete, as deleting them requires.
TouchDocumentOutput::~TouchDocumentOutput() = default;

bool TouchDocumentOutput::DocumentPrinterConfigured() const
{
    return m_devices.printers->DocPrinterReady();
}
bool TouchDocumentOutput::BillPrinterConfigured() const
{
    return m_devices.printers->CPPrinterReady();
}

void TouchDocumentOutput::PrintSerialDocument(
    int numero, bool billPrinter, const QString &, double restoBuono)
{
    // Settings and port must go together: billPrinter true takes Bill with m_cpPort, false takes
    // Documents with m_docPort.
    m_devices.printers->UsePrinterSettings(billPrinter ? DocPrinter::Bill : DocPrinter::Documents);
    m_devices.stampa->OpenSaleForPrint(numero);
    SaleDocumentInput input;
    input.sale = &m_devices.stampa->qryVenditat();
    input.lines = &m_devices.stampa->tblVenditad();
    input.voucherCredit = restoBuono;
    SerialPort &port = billPrinter ? *m_cpPort : *m_docPort;
    // Set before the document is prepared and sent, because the new sheet prompt looks at it. It
    // stays set afterwards, until the next document replaces it.
    m_currentPort = &port;
    m_devices.printer->PrepareSaleDocumentComPort(input, port);
    if (!m_devices.printer->SendDocumentComPort(port))
        throw OperationError(m_devices.printer->lastError());
}

void TouchDocumentOutput::PrintPageReceipt(const QString &layout, int numero, const QString &)
{
    const IniFile *ini = m_ini.GetBackOfficeIni();
    if (!ini)
        throw OperationError(QStringLiteral(
            "TouchDocumentOutput.PrintPageReceipt: file di configurazione del back office non "
            "aperto"));
    Query vendita(&m_cuvo);
    vendita.setSql(
        QStringLiteral("SELECT * FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"));
    vendita.setParam(QStringLiteral("P"), numero);
    vendita.open();
    // A missing sale head stops the receipt here, before the lines are read.
    if (vendita.isEmpty())
        throw OperationError(
            QStringLiteral("TouchDocumentOutput.PrintPageReceipt: vendita nr. %1 non trovata")
                .arg(numero));
    Query righe(&m_cuvo);
    righe.setSql(QStringLiteral("SELECT * FROM Venditad WHERE PROGRESSIVO = :P AND "
                                "FRAZIONAMENTO = 1 ORDER BY RIGA"));
    righe.setParam(QStringLiteral("P"), numero);
    righe.open();
    Table articoli(&m_cuvo, QStringLiteral("Tab_arti"));
    Table locale(&m_cuvo, QStringLiteral("Cliente"));
    Table clienti(&m_cuvo, QStringLiteral("Tab_cli"));
    for (Table *t : {&articoli, &locale, &clienti})
        t->open();
    // Opening the table does not choose a row; the receipt needs Cliente placed on key 1.
    locale.findKey({1});
    const TRpRicevutaInput input {vendita, righe, articoli, locale, clienti};
    m_devices.StampaRicevutaPagina(layout, input, *ini, m_reports, pageDestination);
}

void TouchDocumentOutput::PrintA4Invoice(int numero)
{
    // Uses the same stampa object on which PrintSerialDocument opens its sale, so both share its
    // state.
    StampaFatturaA4(*m_devices.stampa, numero, m_reports, pageDestination);
}

void TouchDocumentOutput::OpenDrawerDocPrinter()
{
    // The drawer is opened through the document port, even if the last document went to the bill
    // port.
    m_devices.printers->OpenDrawerDocPrinter(*m_docPort);
}

bool TouchDocumentOutput::Printing() const
{
    return m_devices.printer->busy() || m_vouchers->busy();
}

void TouchDocumentOutput::ShowTotals(const QString &riga1, const QString &riga2)
{
    if (mostraTotali)
        mostraTotali(riga1, riga2);
}
