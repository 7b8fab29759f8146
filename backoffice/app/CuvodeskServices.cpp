/*
 * Builds the shared devices and sale modules lazily: an accessor makes or loads its object on
 * first use and hands the same one back afterwards. Once that object exists, the arguments of
 * later calls no longer matter. The close of bills works through the documents, which number
 * invoices from the invoice database, so the chain is built from its far end.
 */
#include "CuvodeskServices.h"

#include "DeskComandaExport.h"
#include "DeskSaleDocuments.h"
#include "IniFile.h"
#include "ReportDatabase.h"
#include "TChiusuraVendita.h"
#include "TDeskStartup.h"
#include "TDmVendita.h"

CuvodeskServices::CuvodeskServices() = default;

CuvodeskServices::~CuvodeskServices() = default;

CuvodeskServices::DisplayCliente &CuvodeskServices::displayCliente(TDeskStartup *startup)
{
    // Without a start-up or its INI the display is returned unloaded and the flag stays false, so
    // the next call tries again.
    if (!m_polo.caricato && startup && startup->settingsIni()) {
        m_polo.display.LoadCustomerDisplaySettings(*startup->settingsIni(), &m_polo.port);
        m_polo.caricato = true;
    }
    return m_polo;
}

DeskComandaExport *CuvodeskServices::esportazioneVendita(TDmVendita &dm, IniFile *ini, int cassa)
{
    if (!m_esportazione && ini)
        m_esportazione
            = std::make_unique<DeskComandaExport>(dm.ContoPers(), *ini, cassa, &dm.database());
    return m_esportazione.get();
}

TChiusuraVendita &CuvodeskServices::chiusuraVendita(
    TDeskStartup *startup, TDmVendita &dm, TDmModificaTavolo &numeri, desk::TDmSondeo *sondeo)
{
    if (!m_chiusura) {
        m_documenti = std::make_unique<desk::DeskSaleDocuments>(dm.database());
        if (startup) {
            m_fatture
                = std::make_unique<TReportDatabase>(&dm.database(), startup->settings().DBName);
            TReportDatabase *fatture = m_fatture.get();
            m_documenti->setInvoiceDatabase([fatture] { return fatture->database(); });
        }
        if (startup && startup->settingsIni())
            m_documenti->LoadDocPrinterSettings(*startup->settingsIni(), &m_portaDocumenti);
        m_chiusura = std::make_unique<TChiusuraVendita>(dm, numeri, sondeo, m_documenti.get());
        m_chiusura->setStampante(&m_portaDocumenti, &m_timerDocumenti);
    }
    return *m_chiusura;
}
