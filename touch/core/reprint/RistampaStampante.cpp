#include "RistampaStampante.h"

#include "CustomerDisplay.h"
#include "Database.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PrinterPort.h"
#include "Query.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"
#include "TRpRicevutaA5.h"
#include "TRpRicevutaPers1.h"
#include "Table.h"
#include "UApplication.h"

#include <QTimer>
#include <stdexcept>

RistampaStampante::RistampaStampante(Database &cuvo, ReportDevices &reports, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_reports(reports)
    , m_stampa(std::make_unique<TDmStampaVendita>(cuvo))
    , m_printers(std::make_unique<SaleDocPrinters>())
    , m_comm1(std::make_unique<PrinterPort>())
    , m_comPort1(std::make_unique<PrinterPort>())
    , m_displayPort(std::make_unique<PrinterPort>())
    , m_display(std::make_unique<CustomerDisplay>())
    , m_timerStampa(new QTimer(this))
{
    m_timerStampa->setInterval(300);
    m_printer = std::make_unique<SaleDocumentPrinter>(*m_printers, *m_stampa);
    m_printer->newSheetPrompt = [this] {
        if (messaggio)
            messaggio(TouchMessageKind::Informazione,
                QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    connect(m_printer.get(), &SaleDocumentPrinter::documentFinished, this,
        [this](const QString &error) {
            if (!error.isEmpty() && messaggio)
                messaggio(TouchMessageKind::Errore, error);
        });
    if (IniFile *ini = GetBackOfficeIni()) {
        m_display->LoadCustomerDisplaySettings(*ini, m_displayPort.get());
        m_printers->LoadDocPrinterSettings(*ini, m_comm1.get(), cuvo);
        m_printers->LoadDocPrinterSettingsComPort(*ini, m_comPort1.get(), cuvo);
        m_printers->ResetDocPrintTimer(*m_timerStampa);
    }
}

RistampaStampante::~RistampaStampante() = default;

void RistampaStampante::ShowTotals(const QString &riga1, const QString &riga2)
{
    if (m_display->available())
        m_display->ShowCustomerDisplay(riga1, riga2, m_displayPort.get());
}

void RistampaStampante::apriVendita(int numero, int frazionamento)
{
    m_stampa->OpenSaleForPrint(numero);
    m_stampa->qryVenditat().locate(QStringLiteral("FRAZIONAMENTO"), {frazionamento});
}

void RistampaStampante::PrintPageReceipt(const QString &layout, int numero, int frazionamento)
{
    IniFile *ini = GetBackOfficeIni();
    if (!ini)
        throw OperationError(QStringLiteral(
            "RistampaStampante.PrintPageReceipt: impostazioni di Cuvodesk non trovate"));
    apriVendita(numero, frazionamento);
    if (!m_articoli) {
        m_articoli = std::make_unique<Table>(&m_cuvo, QStringLiteral("Tab_arti"));
        m_articoli->open();
    }
    m_articoli->refresh();
    const TRpRicevutaInput input {m_stampa->qryVenditat(), m_stampa->tblVenditad(), *m_articoli,
        m_stampa->TtCliente(), m_stampa->tblClienti()};
    if (layout == QLatin1String("PERS1"))
        StampaRicevutaPers1(*m_stampa, input, *ini, m_reports);
    else
        StampaRicevutaA5(*m_stampa, input, *ini, m_reports);
}

void RistampaStampante::PrintSerialDocument(
    int numero, int frazionamento, const RistampaPunti &punti, bool conTimer)
{
    if (m_printer->busy())
        throw OperationError(QStringLiteral(
            "RistampaStampante.PrintSerialDocument: stampa di un documento in corso"));
    m_printers->UsePrinterSettings(DocPrinter::Documents);
    apriVendita(numero, frazionamento);
    SaleDocumentInput input;
    input.sale = &m_stampa->qryVenditat();
    input.lines = &m_stampa->tblVenditad();
    input.loyalty.previousBalance = punti.precedente;
    input.loyalty.pointsEarned = punti.guadagnati;
    input.loyalty.pointsUsed = punti.spesi;
    input.gestionePunti = punti.gestionePunti;
    if (conTimer) {
        m_printer->PrintSaleDocument(input, *m_comm1, *m_timerStampa);
        return;
    }
    m_printer->PrepareSaleDocumentComPort(input, *m_comPort1);
    if (!m_printer->SendDocumentComPort(*m_comPort1))
        throw OperationError(m_printer->lastError());
}

bool RistampaStampante::Printing() const
{
    return m_printer->busy();
}
