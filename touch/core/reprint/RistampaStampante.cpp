/*
 * Puts a reprinted sale out on the pole display, as a page receipt or as a serial document. The
 * constructor loads the device settings from the back-office INI and wires the printer's prompts
 * to messaggio. Both print methods first place the shared sale reader with apriVendita and then
 * hand its datasets to the device. Failures reach the caller as exceptions, or later through
 * messaggio when the printer reports the end of a document.
 */
#include "RistampaStampante.h"

#include "CustomerDisplay.h"
#include "Database.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PrinterPort.h"
#include "Query.h"
#include "ReportOutput.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"
#include "TRpRicevuta.h"
#include "Table.h"
#include "UApplication.h"

#include <QTimer>
#include <stdexcept>

RistampaStampante::RistampaStampante(
    ProgramIni &ini, Database &cuvo, ReportDevices &reports, QObject *parent)
    : QObject(parent)
    , m_ini(ini)
    , m_cuvo(cuvo)
    , m_reports(reports)
    , m_comm1(std::make_unique<PrinterPort>())
    , m_comPort1(std::make_unique<PrinterPort>())
    , m_devices(cuvo)
    , m_timerStampa(new QTimer(this))
{
    m_timerStampa->setInterval(300);
    // Both callbacks look at messaggio when they run, so the owner can set it after construction;
    // while it is unset they do nothing.
    m_devices.printer->newSheetPrompt = [this] {
        if (messaggio)
            messaggio(TouchMessageKind::Informazione,
                QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    connect(m_devices.printer.get(), &SaleDocumentPrinter::documentFinished, this,
        [this](const QString &error) {
            // An empty error is a document that ended well and needs no message.
            if (!error.isEmpty() && messaggio)
                messaggio(TouchMessageKind::Errore, error);
        });
    if (IniFile *backOffice = m_ini.GetBackOfficeIni()) {
        m_devices.display->LoadCustomerDisplaySettings(*backOffice, m_devices.displayPort.get());
        m_devices.printers->LoadDocPrinterSettings(*backOffice, m_comm1.get(), cuvo);
        m_devices.printers->LoadDocPrinterSettingsComPort(*backOffice, m_comPort1.get(), cuvo);
        // Without a back-office INI this block is skipped and the timer keeps the 300 ms set
        // above.
        m_devices.printers->ResetDocPrintTimer(*m_timerStampa);
    }
}

// Defined here because the unique_ptr members need PrinterPort and Table as complete types, which
// the header only declares.
RistampaStampante::~RistampaStampante() = default;

void RistampaStampante::ShowTotals(const QString &riga1, const QString &riga2)
{
    if (m_devices.display->available())
        m_devices.display->ShowCustomerDisplay(riga1, riga2, m_devices.displayPort.get());
}

// OpenSaleForPrint takes the sale number alone, so the cursor still has to be moved to the part
// asked for: for part 2 of a sale, locate goes to the row with FRAZIONAMENTO 2.
void RistampaStampante::apriVendita(int numero, int frazionamento)
{
    m_devices.stampa->OpenSaleForPrint(numero);
    m_devices.stampa->qryVenditat().locate(QStringLiteral("FRAZIONAMENTO"), {frazionamento});
}

void RistampaStampante::PrintPageReceipt(const QString &layout, int numero, int frazionamento)
{
    IniFile *ini = m_ini.GetBackOfficeIni();
    if (!ini)
        throw OperationError(QStringLiteral(
            "RistampaStampante.PrintPageReceipt: impostazioni di Cuvodesk non trovate"));
    apriVendita(numero, frazionamento);
    // The article table is opened at the first page receipt and kept for the later ones; the
    // refresh below brings in articles changed since then.
    if (!m_articoli) {
        m_articoli = std::make_unique<Table>(&m_cuvo, QStringLiteral("Tab_arti"));
        m_articoli->open();
    }
    m_articoli->refresh();
    const TRpRicevutaInput input {m_devices.stampa->qryVenditat(), m_devices.stampa->tblVenditad(),
        *m_articoli, m_devices.stampa->TtCliente(), m_devices.stampa->tblClienti()};
    m_devices.StampaRicevutaPagina(
        layout, input, *ini, m_reports, ReportDestination::defaultPrinter());
}

void RistampaStampante::PrintSerialDocument(
    int numero, int frazionamento, const RistampaPunti &punti, bool conTimer)
{
    // Checked before anything else: the printer works on the same settings object and sale reader
    // that the next two calls change, so they must not move under a document still going out.
    if (m_devices.printer->busy())
        throw OperationError(QStringLiteral(
            "RistampaStampante.PrintSerialDocument: stampa di un documento in corso"));
    m_devices.printers->UsePrinterSettings(DocPrinter::Documents);
    apriVendita(numero, frazionamento);
    SaleDocumentInput input;
    input.sale = &m_devices.stampa->qryVenditat();
    input.lines = &m_devices.stampa->tblVenditad();
    input.loyalty.previousBalance = punti.precedente;
    input.loyalty.pointsEarned = punti.guadagnati;
    input.loyalty.pointsUsed = punti.spesi;
    input.gestionePunti = punti.gestionePunti;
    // The two ways use separate ports. The timed one returns here and tells a later failure
    // through documentFinished; the other sends within this call and throws the printer's last
    // error.
    if (conTimer) {
        m_devices.printer->PrintSaleDocument(input, *m_comm1, *m_timerStampa);
        return;
    }
    m_devices.printer->PrepareSaleDocumentComPort(input, *m_comPort1);
    if (!m_devices.printer->SendDocumentComPort(*m_comPort1))
        throw OperationError(m_devices.printer->lastError());
}

bool RistampaStampante::Printing() const
{
    return m_devices.printer->busy();
}
