#pragma once

#include "CustomerDisplay.h"
#include "PrinterPort.h"
#include "TChiusuraVendita.h"
#include "TDeskDialogs.h"
#include "TWaitingExportProgress.h"

#include <QTimer>
#include <memory>

class DeskComandaExport;
class IniFile;
class TDeskStartup;
class TReportDatabase;

// What the back office keeps for the whole run beside its data modules: the forms' dialogs,
// the pole display, the documents printer with its timer, the order export and the close of
// bills that the counter sale and the tables view share. Made after the start-up window that
// owns the data modules and gone before it, so nothing here outlives the databases it works
// on; a second run in the same process makes everything anew. Each device and module is set
// up on its first use, from the run's settings INI.
class CuvodeskServices {
public:
    CuvodeskServices();
    ~CuvodeskServices();
    CuvodeskServices(const CuvodeskServices &) = delete;
    CuvodeskServices &operator=(const CuvodeskServices &) = delete;

    // The questions and messages of the forms, as message boxes.
    TDeskDialogs &dialogs() { return m_dialogs; }
    // The waiting window of the table export.
    TWaitingExportProgress &exportProgress() { return m_exportProgress; }

    // The pole display of [Display Cliente] on its serial port: one for the counter sale and
    // the tables view, which drive the same device; loaded once the run has its INI.
    struct DisplayCliente {
        PrinterPort port;
        CustomerDisplay display;
        bool caricato = false;
    };
    DisplayCliente &displayCliente(TDeskStartup *startup);

    // The order export files of [Esporta Comanda] of the back-office INI, or the sector
    // printers with [Stampa Settori] UsaStampaSettori, read on the sale form's own connection;
    // made on the first sale. nullptr without the INI.
    DeskComandaExport *esportazioneVendita(TDmVendita &dm, IniFile *ini, int cassa);

    // The close of a bill and its document on the documents printer of [Stampe documenti
    // vendita], shared by the counter sale and the tables' sale forms; made on the first sale.
    TChiusuraVendita &chiusuraVendita(
        TDeskStartup *startup, TDmVendita &dm, TDmModificaTavolo &numeri, desk::TDmSondeo *sondeo);

    // The printer port and timer of "Ristampa documento".
    PrinterPort &portaRistampa() { return m_portaRistampa; }
    QTimer &timerRistampa() { return m_timerRistampa; }

    // True once the tables view has named this station in the table claims.
    bool postazioneImpostata = false;

private:
    TDeskDialogs m_dialogs;
    TWaitingExportProgress m_exportProgress;
    DisplayCliente m_polo;
    PrinterPort m_portaRistampa;
    QTimer m_timerRistampa;
    PrinterPort m_portaDocumenti;
    QTimer m_timerDocumenti;
    std::unique_ptr<DeskComandaExport> m_esportazione;
    // The invoice database ([Database] DBName) whose numerator the counter sale's invoices
    // share, kept as long as the documents that read it.
    std::unique_ptr<TReportDatabase> m_fatture;
    // The documents before the close that prints with them, which goes first.
    std::unique_ptr<desk::DeskSaleDocuments> m_documenti;
    std::unique_ptr<TChiusuraVendita> m_chiusura;
};
