#pragma once

#include "TouchMessageKind.h"

#include <QString>
#include <functional>
#include <memory>

class CashRegisterControl;
class Database;
class MessageLogSink;
class FiscalDriver;
class FiscalPrompter;
class InvoiceDatabase;
class TfmScontrino;
class TDmDisplayCliente;
class TDmStampaBuoni;
class TouchEcrLookups;
class TWnScontrino;
class QWidget;
class ReceiptSettings;
class ReceiptUi;
class TDmContiDivisi;
class TDmDatabase;
class TDmSaleLogs;
class TDmScontriniSospesi;
class TDmScontrinoFile;
class TDmStampaDocumento;
class TouchDocumentOutput;
class TDmModificaTavolo;
class TDmOpenOrder;
class TDmPrenotazioni;
class TDmRistampaComanda;
class PrenotazioniUi;
class PrenotazioniDatiTavolo;
class ProgramIni;
class ReportDevices;
class RistampaStampante;
class RistampaUi;
class TDmRegistraVendita;
class TDmSaleTouch;
class TestBillStore;
class TDmTouchLookup;
class TDmTouchTables;
class TouchExportActions;
class TouchExportDialogs;
class TouchExportModule;
class TouchIniOrderSettings;
class TouchIniRegistrationSettings;
class TouchOrderDialogs;
class TouchTableLock;
class TouchTableActions;
class TWnSaleTouch;
class TouchRoomsUi;
struct ContoModuli;
struct OrderScreenServices;
struct TouchOrderDatabases;
struct TouchComandaEnv;

// The touch program's data modules for the whole run, all over the program's one
// connection to each database (the sale database CUVORO above all: the order module,
// the open orders, the table lock and numbering, the rooms and the registration work in
// its transactions together), and the order screen's environment wired to them. The
// message boxes they open write to messageLog (not owned; nullptr: no log).
class TouchProgramModules {
public:
    // passwordCipherKey: the installation's key of the older operator-password cipher, for
    // the login of the rooms screen. messageLog: the event log the message boxes write to.
    // ini: the INI files of the run (not owned), which every module reads its settings from.
    TouchProgramModules(ProgramIni &ini, TDmDatabase &databases, const QString &passwordCipherKey,
        MessageLogSink *messageLog = nullptr);
    ~TouchProgramModules();

    // What the start-up shows while the fiscal printer (driver 8) is started.
    static QString AttesaStampanteFiscale();
    // What to check when the fiscal printer on port com, served over the exchange folder,
    // does not answer.
    static QString StampanteFiscaleDaVerificare(const QString &com, const QString &folder);

    ProgramIni &ini() const { return m_ini; }
    TDmTouchLookup &lookup() const { return *m_lookup; }
    TDmTouchTables &tables() const { return *m_tables; }
    TDmModificaTavolo &numeri() const { return *m_numeri; }
    TDmOpenOrder &openOrder() const { return *m_openOrder; }
    TouchTableLock &tableLock() const { return *m_lock; }
    TDmSaleTouch &rooms() const { return *m_rooms; }
    TouchExportModule &exportModule() const { return *m_export; }
    TouchExportActions &exportActions() const { return *m_exportActions; }
    TestBillStore &sondeo() const { return *m_sondeo; }
    TDmRegistraVendita &registration() const { return *m_registration; }
    TDmRistampaComanda &reprint() const { return *m_reprint; }
    TDmPrenotazioni &bookings() const { return *m_bookings; }
    TDmContiDivisi &contiDivisi() const { return *m_contiDivisi; }
    // What the order screen is opened with; its services call into the modules above.
    TouchComandaEnv &comandaEnv() const { return *m_env; }
    // The rooms screen's table actions, once CollegaSale has wired them.
    TouchTableActions *tableActions() const { return m_tableActions.get(); }

    // The touch message box (kind, text) -> 1 "Ok" / 7 "Annulla", used by the order
    // screen and by the table actions; tests answer it.
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio;

    // Opens the order screen for a table of the rooms screen (the table lock held
    // meanwhile, the parked mark following the printed document), or for a counter
    // sale without a table (tavolo 0, no lock). False when the lock was given up.
    bool ApriComanda(int tavolo, int tipoDocumento, int tipoComanda, QWidget *parent = nullptr);
    // The split-bill form of a table of the rooms screen, the table lock held meanwhile:
    // the form's result (1 or 6 when bills were closed), 2 when nothing was billed or the
    // table has no order to bill, 0 when the lock was given up.
    int ContiDivisi(int tavolo, QWidget *parent = nullptr);
    // The rooms screen's order and split-bill actions and hint wired to these modules.
    void CollegaSale(TWnSaleTouch &screen);
    // The order screen as the program's main form: a counter sale, no table.
    int EseguiComandaPrincipale();

    // The cash-register control screen of receipt driver 3, created on first use and
    // kept for the run; opens and configures the register.
    void ApriRegistratoreCassa();
    TWnScontrino *WnScontrino() const { return m_wnScontrino.get(); }
    // The fiscal receipt window of driver 8 with [Generale] VisualizzaScontrino.
    TfmScontrino *FmScontrino() const { return m_fmScontrino.get(); }
    TDmStampaDocumento &stampaDocumento() const { return *m_stampaDocumento; }
    TDmScontriniSospesi &scontriniSospesi() const { return *m_scontriniSospesi; }
    TDmDisplayCliente &displayCliente() const { return *m_displayCliente; }
    TDmStampaBuoni &stampaBuoni() const { return *m_stampaBuoni; }
    TouchDocumentOutput &documentOutput() const { return *m_documentOutput; }

private:
    void wireOrders(const TouchOrderDatabases &dbs, int cassa);
    void wireExport();
    void wireRegistration(Database &cuvo);
    void wireServices();
    void wireOrderQueries(OrderScreenServices &s);
    void wireOrderRecall(OrderScreenServices &s);
    void wireBill(OrderScreenServices &s);
    void wireOrderDisplays(OrderScreenServices &s);
    void wireReceipts(Database &cuvo, Database &prova);
    void wireDocumentOutput(Database &cuvo);
    void wireFiscalWindow();
    void startFiscalWindow(int attesaMs, const QString &cartella);
    void wireTillDisplays();
    void wireReprintAndBookings(Database &cuvo, int cassa);
    [[nodiscard]] bool bloccaTavolo(int tavolo);
    void sbloccaTavolo();
    class SbloccoTavolo;

    ProgramIni &m_ini;
    TDmDatabase &m_databases;
    MessageLogSink *m_log;
    QString m_passwordCipherKey;
    std::unique_ptr<TouchIniOrderSettings> m_orderSettings;
    std::unique_ptr<TouchOrderDialogs> m_orderUi;
    std::unique_ptr<TouchRoomsUi> m_roomsUi;
    // The system's printers and the preview window, for the page receipts and invoices.
    std::unique_ptr<ReportDevices> m_reportDevices;
    std::unique_ptr<TouchIniRegistrationSettings> m_registrationSettings;
    std::unique_ptr<TDmTouchLookup> m_lookup;
    std::unique_ptr<TDmTouchTables> m_tables;
    std::unique_ptr<TDmModificaTavolo> m_numeri;
    std::unique_ptr<TDmOpenOrder> m_openOrder;
    std::unique_ptr<TouchTableLock> m_lock;
    std::unique_ptr<TDmSaleTouch> m_rooms;
    std::unique_ptr<TouchExportModule> m_export;
    std::unique_ptr<TouchExportDialogs> m_exportUi;
    std::unique_ptr<TouchExportActions> m_exportActions;
    std::unique_ptr<TestBillStore> m_sondeo;
    // The back office's invoice database ([Database] DBName) the sale invoices' numbering
    // reads, kept as long as the registration.
    std::unique_ptr<InvoiceDatabase> m_invoices;
    std::unique_ptr<TDmRegistraVendita> m_registration;
    std::unique_ptr<TDmContiDivisi> m_contiDivisi;
    // The bill window's modules and outputs, for the order screen and the split bills.
    std::unique_ptr<ContoModuli> m_contoModuli;
    std::unique_ptr<ReceiptSettings> m_receiptSettings;
    std::unique_ptr<ReceiptUi> m_receiptUi;
    std::unique_ptr<TDmScontrinoFile> m_scontrinoFile;
    std::unique_ptr<TouchDocumentOutput> m_documentOutput;
    // The till's fiscal receipts waiting for the printer, outliving the output that prints them.
    std::unique_ptr<TDmScontriniSospesi> m_scontriniSospesi;
    std::unique_ptr<TDmStampaDocumento> m_stampaDocumento;
    std::unique_ptr<TDmSaleLogs> m_saleLogs;
    std::unique_ptr<RistampaStampante> m_reprintOutput;
    std::unique_ptr<RistampaUi> m_reprintUi;
    std::unique_ptr<TDmRistampaComanda> m_reprint;
    std::unique_ptr<PrenotazioniUi> m_bookingsUi;
    std::unique_ptr<TDmPrenotazioni> m_bookings;
    std::unique_ptr<PrenotazioniDatiTavolo> m_datiTavolo;
    std::unique_ptr<FiscalPrompter> m_fiscalPrompter;
    std::unique_ptr<FiscalDriver> m_fiscalDriver;
    std::unique_ptr<TfmScontrino> m_fmScontrino;
    std::unique_ptr<CashRegisterControl> m_ecr;
    std::unique_ptr<TouchEcrLookups> m_ecrLookups;
    std::unique_ptr<TWnScontrino> m_wnScontrino;
    std::unique_ptr<TDmDisplayCliente> m_displayCliente;
    std::unique_ptr<TDmStampaBuoni> m_stampaBuoni;
    std::unique_ptr<TouchComandaEnv> m_env;
    std::unique_ptr<TouchTableActions> m_tableActions;
};
