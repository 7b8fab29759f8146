#include "CuvodeskStartup.h"

#include "ArticleForms.h"
#include "BusWidgetRaise.h"
#include "BusWindow.h"
#include "Catalogue.h"
#include "CustomerDisplay.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DeskComandaExport.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "DeskReportSettings.h"
#include "DeskSaleDocuments.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PosApplication.h"
#include "PrevInstance.h"
#include "PrintFattureForms.h"
#include "PrinterPort.h"
#include "ProgramFolder.h"
#include "ReportDatabase.h"
#include "Session.h"
#include "TChiusuraVendita.h"
#include "TCurrentUser.h"
#include "TDataForm.h"
#include "TDeskDialogs.h"
#include "TDeskStartup.h"
#include "TDmAggiornaVarianti.h"
#include "TDmArchiviazione.h"
#include "TDmConfPalm.h"
#include "TDmConteggio.h"
#include "TDmElaboraFatture.h"
#include "TDmExportTable.h"
#include "TDmModificaTavolo.h"
#include "TDmPrintFatture.h"
#include "TDmPrintRicevutePark.h"
#include "TDmRistampaDocumento.h"
#include "TDmRpFatture.h"
#include "TDmSondeo.h"
#include "TDmStartup.h"
#include "TDmUtilsBDE.h"
#include "TDmVendita.h"
#include "TEventLog.h"
#include "TExportTabelle.h"
#include "TFRM_ARTICOLI.h"
#include "TFRM_CLIENTI.h"
#include "TFRM_ELABORAFATTURATICKET.h"
#include "TFRM_FORNITORI.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_PARGENE.h"
#include "TFRM_PASSWORD.h"
#include "TFRM_PROFILI.h"
#include "TFRM_READFORNI.h"
#include "TFRM_READTAB.h"
#include "TFRM_REPDOCUMENTI.h"
#include "TFRM_STARTUP.h"
#include "TFRM_TABELL1.h"
#include "TFRM_TABELL2.h"
#include "TFRM_VENDITA.h"
#include "TFmModVendita.h"
#include "TFmVersamenti.h"
#include "TFmViewLog.h"
#include "TGlobalSettings.h"
#include "TMenuRights.h"
#include "TWaitingExportProgress.h"
#include "TWnAbout.h"
#include "TWnArchiviazione.h"
#include "TWnArtMess.h"
#include "TWnCaricaTicket.h"
#include "TWnConfPalm.h"
#include "TWnConfigTouch.h"
#include "TWnCrediti.h"
#include "TWnElaboraFatture.h"
#include "TWnExportDati.h"
#include "TWnPrintFattBadge.h"
#include "TWnPrintRicevutePark.h"
#include "TWnPrintRiepIncassi.h"
#include "TWnPrintRiepilogoVenduto.h"
#include "TWnRistampaDocumento.h"
#include "TWnRpArticoli.h"
#include "TWnRpEstrattoConto.h"
#include "TWnRpGiornale.h"
#include "TWnRpListaBadge.h"
#include "TWnRpListatoCarteCredito.h"
#include "TWnRpListatoConti.h"
#include "TWnRpListatoFatture.h"
#include "TWnRpListatoTicket.h"
#include "TWnRpRiBa.h"
#include "TWnRpUscite.h"
#include "TWnUscite.h"
#include "TWnVarianti.h"
#include "TWnVistaTavoli.h"
#include "TfmUtyScontrini.h"
#include "UApplication.h"
#include "UtilsBuildNumber.h"
#include "VenditaEsportazione.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace {
// The settings a module is created with: the run's, else the defaults.
TGlobalSettings SettingsOf(const desk::TStartupContext &c)
{
    return c.settings ? *c.settings : TGlobalSettings {};
}
} // namespace

void RegisterCuvodeskModules(desk::TModuleRegistry &modules)
{
    modules.registerModule(
        QStringLiteral("TDmModificaTavolo"), [](const desk::TStartupContext &c, QObject *owner) {
            return new TDmModificaTavolo(c.cuvoro, owner);
        });
    modules.registerModule(
        QStringLiteral("TDmElaboraFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            auto *module = new TDmElaboraFatture(c.cuvoro, owner);
            auto invoiceDb = std::make_shared<TReportDatabase>(c.cuvoro, SettingsOf(c).DBName);
            module->setInvoiceDatabase([invoiceDb] { return invoiceDb->database(); });
            return module;
        });
    modules.registerModule(
        QStringLiteral("TDmRpFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            auto *module = new TDmRpFatture(c.cuvoro, owner);
            auto invoiceDb = std::make_shared<TReportDatabase>(c.cuvoro, SettingsOf(c).DBName);
            module->setInvoiceDatabase([invoiceDb] { return invoiceDb->database(); });
            return module;
        });
    modules.registerModule(
        QStringLiteral("TDmPrintFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            auto *module = new TDmPrintFatture(c.cuvoro, SettingsOf(c).DBName, owner);
            auto invoiceDb = std::make_shared<TReportDatabase>(c.cuvoro, SettingsOf(c).DBName);
            module->setInvoiceDatabase([invoiceDb] { return invoiceDb->database(); });
            return module;
        });
    modules.registerModule(
        QStringLiteral("TDmUtilsBDE"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw OperationError(QStringLiteral("TDmUtilsBDE: nessun prompter per i messaggi"));
            return new TDmUtilsBDE(*c.prompter, owner);
        });
    modules.registerModule(
        QStringLiteral("TDmExportTable"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw OperationError(
                    QStringLiteral("TDmExportTable: nessun prompter per i messaggi"));
            auto *module = new TDmExportTable(c.cuvoro, *c.prompter, nullptr, owner);
            static TWaitingExportProgress progress;
            module->setProgress(&progress);
            module->setProgramSettings(c.settings);
            return module;
        });
    modules.registerModule(
        QStringLiteral("TDmVendita"), [](const desk::TStartupContext &c, QObject *owner) {
            TDmVendita::Settings settings;
            settings.utilizzoPrezzoSt = SettingsOf(c).UtilizzoPrezzoSt;
            auto *module = new TDmVendita(c.cuvoro, settings, owner);
            // A bill type this station left half done when it last ended: the order back
            // as it was before it started.
            TDmConteggio::RipristinaInterrotti(*module);
            return module;
        });
    // Created only when SalvaSondeo is on: the test-bill database is connected then.
    modules.registerModule(
        QStringLiteral("TDmSondeo"), [](const desk::TStartupContext &c, QObject *owner) {
            auto prova = std::make_unique<Database>(c.cuvoro->session());
            prova->open(QStringLiteral("CUVOPROVAEURO"));
            return new desk::TDmSondeo(std::move(prova), true, owner);
        });
    modules.registerModule(
        QStringLiteral("TDmAggiornaVarianti"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw OperationError(
                    QStringLiteral("TDmAggiornaVarianti: nessun prompter per i messaggi"));
            auto *module = new TDmAggiornaVarianti(c.cuvoro, c.touch, *c.prompter, nullptr, owner);
            module->setProgramSettings(c.settings);
            return module;
        });
}

// The order-monitor export module and the variant generator of the lookup tables, as
// the article forms and the table export dialog use them; none when the start-up has not
// created them.
namespace {
desk::TDmStartup *ModulesOf(const StartupOf &startupOf)
{
    TDeskStartup *startup = startupOf();
    return startup ? startup->modules() : nullptr;
}

// The settings of the run, else the defaults.
TGlobalSettings SettingsOf(const StartupOf &startupOf)
{
    TDeskStartup *startup = startupOf();
    return startup ? startup->settings() : TGlobalSettings {};
}

// Where the menu forms are registered and what they are opened over.
struct FormWiring {
    TMenuDispatch &forms;
    StartupOf startupOf;
    LookupsOf lookupsOf;
};

// A menu form over the start-up: a data form gets the run's lookup catalogue, lookup
// dialogs, settings and key-violation module (the forms it opens use them too).
void registerDeskForm(
    const FormWiring &wiring, const QString &formName, TMenuDispatch::Factory factory)
{
    wiring.forms.registerForm(formName,
        [startupOf = wiring.startupOf, lookupsOf = wiring.lookupsOf, factory = std::move(factory)](
            QWidget *parent) -> QWidget * {
            QWidget *form = factory(parent);
            TDeskStartup *startup = startupOf();
            if (auto *data = qobject_cast<TDataForm *>(form); data && lookupsOf)
                data->setLookups(lookupsOf());
            if (auto *data = qobject_cast<TDataForm *>(form); data && startup) {
                if (!data->catalogue())
                    data->setCatalogue(startup->catalogue());
                if (!data->runSettings())
                    data->setSettings(&startup->settings());
                if (desk::TDmStartup *modules = startup->modules())
                    data->setKeyViolationModule(
                        modules->module<TDmUtilsBDE>(QStringLiteral("TDmUtilsBDE")));
            }
            return form;
        });
}

TDmExportTable *ExportModule(const StartupOf &startupOf)
{
    desk::TDmStartup *startup = ModulesOf(startupOf);
    return startup ? startup->module<TDmExportTable>(QStringLiteral("TDmExportTable")) : nullptr;
}

ExportHooks ExportHooksOf(TDmExportTable *module)
{
    if (!module)
        return {};
    QPointer<TDmExportTable> m(module);
    return {
        [m](int kind) {
            if (m)
                m->ExportTable(quint8(kind));
        },
        [m](int kind, int id) {
            if (m)
                m->ExportRecord(quint8(kind), id);
        },
        [m](int kind, int id) {
            if (m)
                m->ClearRecord(quint8(kind), id);
        },
    };
}

TDmVarianti::Generatore VariantGenerator(const StartupOf &startupOf)
{
    desk::TDmStartup *startup = ModulesOf(startupOf);
    QPointer<TDmAggiornaVarianti> m(startup
            ? startup->module<TDmAggiornaVarianti>(QStringLiteral("TDmAggiornaVarianti"))
            : nullptr);
    if (!m)
        return {};
    return {[m] { return m && m->AggiornamentoAbilitato(); },
        [m] {
            if (m)
                m->AggiornaVarianti();
        }};
}

// The table export dialog's exporter over the export module of the moment.
class ExportModuleTarget : public TExportTarget {
public:
    explicit ExportModuleTarget(StartupOf startupOf)
        : m_startupOf(std::move(startupOf))
    {
    }
    void ExportTable(int kind) override { module().ExportTable(quint8(kind)); }
    void ExportTextTable(int kind) override { module().ExportTextTable(quint8(kind)); }

private:
    TDmExportTable &module() const
    {
        TDmExportTable *m = ExportModule(m_startupOf);
        if (!m)
            throw OperationError(
                QStringLiteral("Esportazione tabelle: il modulo di esportazione non è attivo"));
        return *m;
    }

    StartupOf m_startupOf;
};

// The pole display of [Display Cliente] on its serial port: one for the counter sale and
// the tables view, which drive the same device. Set up on first use.
struct DisplayCliente {
    PrinterPort port;
    CustomerDisplay display;
    bool caricato = false;
};

DisplayCliente &displayCliente(TDeskStartup *startup)
{
    static DisplayCliente polo;
    if (!polo.caricato && startup && startup->settingsIni()) {
        polo.display.LoadCustomerDisplaySettings(*startup->settingsIni(), &polo.port);
        polo.caricato = true;
    }
    return polo;
}
} // namespace

// Customers, suppliers, users and profiles, password, general parameters.
static void RegisterCustomerAndAdminForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("FRM_CLIENTI"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        TFRM_CLIENTI::Settings settings;
        if (startup && startup->settingsIni())
            settings.cassa = startup->settingsIni()->readInteger(
                QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1);
        const TGlobalSettings run = SettingsOf(startupOf);
        settings.gestionePunti = run.GestionePunti;
        settings.defaultPuntiPerEuro = run.DefaultPuntiPerEuro;
        return new TFRM_CLIENTI(startup ? startup->cuvoro() : nullptr, settings, parent);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_FORNITORI"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TFRM_FORNITORI(startup ? startup->cuvoro() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_PROFILI"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TFRM_PROFILI(startup ? startup->rrConfig() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_PASSWORD"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TFRM_PASSWORD(startup ? startup->rrConfig() : nullptr,
            startup ? startup->passwordCipherKey() : PasswordCipherKey({}),
            startup ? startup->currentUser() : TCurrentUser {}, parent);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_PARGENE"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TFRM_PARGENE(startup ? startup->cuvoro() : nullptr, parent);
    });
}

// The order export files of [Esporta Comanda] of the back-office INI, or the sector printers
// with [Stampa Settori] UsaStampaSettori, read on the sale form's own connection; one for
// the whole run, made on the first sale. nullptr without the INI.
static DeskComandaExport *EsportazioneVendita(TDmVendita &dm, IniFile *ini, int cassa)
{
    static std::unique_ptr<DeskComandaExport> esportazione;
    if (!esportazione && ini)
        esportazione
            = std::make_unique<DeskComandaExport>(dm.ContoPers(), *ini, cassa, &dm.database());
    return esportazione.get();
}

// "Ristampa documento" with its own module and documents, freed with the form.
// The table lookup is that of lookups, else one of the form's own.
static desk::TWnRistampaComanda *NuovaRistampa(
    TDeskStartup *startup, TDeskLookups *lookups, QWidget *parent)
{
    if (!startup || !startup->cuvoro() || !startup->settingsIni())
        throw OperationError(QStringLiteral("Ristampa documento: database non aperto"));
    static TDeskDialogs dialogs;
    static PrinterPort porta;
    static QTimer timer;
    DisplayCliente &polo = displayCliente(startup);
    Database &cuvo = *startup->cuvoro();
    IniFile &ini = *startup->settingsIni();
    auto docs = std::make_unique<desk::DeskSaleDocuments>(cuvo);
    docs->LoadDocPrinterSettings(ini, &porta);
    auto dm = std::make_unique<desk::TDmRistampaComanda>(cuvo, *docs, dialogs);
    dm->setStampante(&porta, &timer);
    dm->setDisplay(&polo.display, &polo.port);
    auto *form = new desk::TWnRistampaComanda(
        *dm, dialogs,
        [lookups, own = std::make_shared<std::unique_ptr<TDeskLookups>>()](
            int tabella, const QString &corrente) {
            TDeskLookups *l = lookups;
            if (!l) {
                if (!*own)
                    *own = std::make_unique<TDeskLookups>(nullptr);
                l = own->get();
            }
            l->results().DecodeTableNo = tabella;
            l->results().DecodeCode = corrente;
            l->results().DecodeResult = corrente;
            l->ReadTab().exec();
            return l->results().DecodeResult;
        },
        parent);
    // Freed after the form, the module before the documents it prints with.
    dm.release()->setParent(form);
    docs.release()->setParent(form);
    return form;
}

// The close of a bill and its document on the documents printer of [Stampe documenti
// vendita]: one module for the whole run, set up on the first sale, shared by the counter
// sale and the tables' sale forms.
static TFRM_VENDITA::Chiusura ChiusuraVendita(
    TDeskStartup *startup, TDmVendita &dm, TDmModificaTavolo &numeri, desk::TDmSondeo *sondeo)
{
    static std::unique_ptr<desk::DeskSaleDocuments> documenti;
    static std::unique_ptr<TChiusuraVendita> chiusura;
    static PrinterPort portaDocumenti;
    static QTimer timerDocumenti;
    if (!chiusura) {
        documenti = std::make_unique<desk::DeskSaleDocuments>(dm.database());
        if (startup && startup->settingsIni())
            documenti->LoadDocPrinterSettings(*startup->settingsIni(), &portaDocumenti);
        chiusura = std::make_unique<TChiusuraVendita>(dm, numeri, sondeo, documenti.get());
        chiusura->setStampante(&portaDocumenti, &timerDocumenti);
    }
    TFRM_VENDITA::Chiusura c;
    c.modulo = chiusura.get();
    c.ini = startup ? startup->settingsIni() : nullptr;
    return c;
}

// The receipt utility: driver errors reach the program's error dialog, the driver's
// warnings the event log.
static void RegisterSaleForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    // "Vendita al banco": the sale form without a table. The till's new sale numbers come
    // from the sale-number module; the operator's answers from the program's dialogs.
    registerDeskForm(wiring, QStringLiteral("FRM_VENDITA"),
        [startupOf, lookupsOf = wiring.lookupsOf](QWidget *parent) -> QWidget * {
            desk::TDmStartup *modules = ModulesOf(startupOf);
            auto *dm
                = modules ? modules->module<TDmVendita>(QStringLiteral("TDmVendita")) : nullptr;
            auto *numeri = modules
                ? modules->module<TDmModificaTavolo>(QStringLiteral("TDmModificaTavolo"))
                : nullptr;
            if (!dm || !numeri)
                throw OperationError(
                    QStringLiteral("Vendita: il modulo della vendita non è attivo"));
            static TDeskDialogs dialogs;
            TVenditaComanda::Settings settings;
            settings.cassa = SettingsOf(startupOf).Cassa;
            QPointer<TDmModificaTavolo> n(numeri);
            const int cassa = settings.cassa;
            settings.nuovoProgressivo
                = [n, cassa] { return n ? n->GetNuovoProgressivoCassa(0, cassa, true) : -1; };
            auto *form = new TFRM_VENDITA(*dm, settings, dialogs,
                modules->module<desk::TDmSondeo>(QStringLiteral("TDmSondeo")), parent);
            if (lookupsOf)
                form->setLookups(lookupsOf());
            form->Execute(0, TVenditaComanda::ModoBanco);
            TDeskStartup *startup = startupOf();
            DisplayCliente &polo = displayCliente(startup);
            form->setChiusura(ChiusuraVendita(startup, *dm, *numeri,
                modules->module<desk::TDmSondeo>(QStringLiteral("TDmSondeo"))));
            if (DeskComandaExport *esportazione = EsportazioneVendita(
                    *dm, startup ? startup->settingsIni() : nullptr, settings.cassa))
                form->setEsportazione(EsportazioneComanda(*esportazione, dialogs));
            form->setDisplay({&polo.display, &polo.port,
                startup && startup->settingsIni()
                    && startup->settingsIni()->readBool(QStringLiteral("Display Cliente"),
                        QStringLiteral("VisualizzaTotaleSubito"), false)});
            return form;
        });
    // "Visualizzazione Tavoli": the rooms and tables; the back office is one more sale
    // station, whose claims of tables name its till.
    registerDeskForm(wiring, QStringLiteral("WnVistaTavoli"),
        [startupOf, lookupsOf = wiring.lookupsOf](QWidget *parent) -> QWidget * {
            desk::TDmStartup *modules = ModulesOf(startupOf);
            auto *dm
                = modules ? modules->module<TDmVendita>(QStringLiteral("TDmVendita")) : nullptr;
            auto *lock = modules
                ? modules->module<TDmModificaTavolo>(QStringLiteral("TDmModificaTavolo"))
                : nullptr;
            if (!dm || !lock)
                throw OperationError(
                    QStringLiteral("Tavoli: il modulo della vendita non è attivo"));
            static bool postazione = false;
            if (!postazione) {
                lock->SetPostazione(SettingsOf(startupOf).Cassa);
                postazione = true;
            }
            static TDeskDialogs dialogs;
            TVenditaComanda::Settings settings;
            settings.cassa = SettingsOf(startupOf).Cassa;
            QPointer<TDmModificaTavolo> n(lock);
            const int cassa = settings.cassa;
            settings.nuovoProgressivo
                = [n, cassa] { return n ? n->GetNuovoProgressivoCassa(0, cassa, true) : -1; };
            auto *vista = new TDmVistaTavoli(&dm->database(), dm, lock);
            TDeskStartup *startup = startupOf();
            vista->SetCassa(cassa);
            vista->SetOperatore(startup ? startup->currentUser().Login : QString());
            DisplayCliente &polo = displayCliente(startup);
            const TFRM_VENDITA::Display d {&polo.display, &polo.port,
                startup && startup->settingsIni()
                    && startup->settingsIni()->readBool(QStringLiteral("Display Cliente"),
                        QStringLiteral("VisualizzaTotaleSubito"), false)};
            auto *form = new TWnVistaTavoli(*vista, *dm, settings, dialogs,
                modules->module<desk::TDmSondeo>(QStringLiteral("TDmSondeo")), d, parent);
            vista->setParent(form);
            // The table's sale form closes its bills as the counter sale does, with the
            // run's lookups.
            TDeskLookups *lookupsVendita = lookupsOf ? lookupsOf() : nullptr;
            desk::TDmSondeo *sondeo = modules->module<desk::TDmSondeo>(QStringLiteral("TDmSondeo"));
            form->setPreparaVendita(
                [startup, dm, lock, sondeo, lookupsVendita](TFRM_VENDITA &vendita) {
                    if (lookupsVendita)
                        vendita.setLookups(lookupsVendita);
                    vendita.setChiusura(ChiusuraVendita(startup, *dm, *lock, sondeo));
                });
            if (DeskComandaExport *esportazione = EsportazioneVendita(
                    *dm, startup ? startup->settingsIni() : nullptr, settings.cassa))
                form->setEsportazione(EsportazioneComanda(*esportazione, dialogs));
            // F9: the reprint of the selected table's documents.
            TDeskLookups *lookups = lookupsOf ? lookupsOf() : nullptr;
            form->setRistampa([form, startup, lookups](int tavolo) {
                std::unique_ptr<desk::TWnRistampaComanda> ristampa(
                    NuovaRistampa(startup, lookups, form));
                ristampa->setTavolo(tavolo);
                ristampa->exec();
            });
            if (startup && startup->settingsIni())
                form->setSuonoErrori(
                    {startup->settingsIni()->readString(QStringLiteral("Personalizzazioni"),
                         QStringLiteral("PathSuonoErrori"), QString()),
                        startup->settingsIni()->readInteger(QStringLiteral("Personalizzazioni"),
                            QStringLiteral("IntervalloSecondiSuonoErrori"), 0),
                        {}});
            if (startup && startup->settingsIni())
                form->setSecondiTotali(
                    startup->settingsIni()->readInteger(QStringLiteral("Display Cliente"),
                        QStringLiteral("SecondiVisualizzazioneTotali"), 0));
            return form;
        });
    registerDeskForm(wiring, QStringLiteral("fmUtyScontrini"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        Database *cuvo = startup ? startup->cuvoro() : nullptr;
        auto *form = new TfmUtyScontrini(cuvo,
            startup && startup->settingsIni() ? startup->settingsIni()->fileName() : QString(),
            parent);
        form->RegistraWarning = [cuvo](const QString &message, int answer) {
            (void)TEventLog::WriteLog(cuvo, message, false, answer);
        };
        return form;
    });
    // The deferred receipts and the reprint of documents: each form owns its documents,
    // its module and the station's work tables.
    using DeferredForm = std::function<QWidget *(Database &, desk::TDmPrintRicevutePark &,
        desk::DeskSaleDocuments &, IniFile &, TDeskPrompter &, QWidget *)>;
    const auto deferredForm = [startupOf](DeferredForm make) {
        return [startupOf, make](QWidget *parent) -> QWidget * {
            TDeskStartup *startup = startupOf();
            if (!startup || !startup->cuvoro() || !startup->settingsIni())
                throw OperationError(QStringLiteral("Ricevute e documenti: database non aperto"));
            static TDeskDialogs dialogs;
            Database &cuvo = *startup->cuvoro();
            IniFile &ini = *startup->settingsIni();
            // The station's own work tables: in its private folder, else its program folder.
            auto temp = std::make_unique<Database>(cuvo.session());
            temp->open(QLatin1String(Alias::Temp));
            createSchema(*temp, QLatin1String(Alias::Temp));
            auto docs = std::make_unique<desk::DeskSaleDocuments>(cuvo);
            const int cassa
                = ini.readInteger(QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1);
            auto dm = std::make_unique<desk::TDmPrintRicevutePark>(
                cuvo, *temp, *docs, cassa, startup->currentUser().Login);
            QWidget *form = make(cuvo, *dm, *docs, ini, dialogs, parent);
            // Freed after the form's own members, in the reverse order of their use.
            dm.release()->setParent(form);
            docs.release()->setParent(form);
            temp.release()->setParent(form);
            return form;
        };
    };
    registerDeskForm(wiring, QStringLiteral("WnPrintRicevutePark"),
        deferredForm([](Database &cuvo, desk::TDmPrintRicevutePark &dm,
                         desk::DeskSaleDocuments &docs, IniFile &ini, TDeskPrompter &prompter,
                         QWidget *parent) -> QWidget * {
            return new desk::TWnPrintRicevutePark(cuvo, dm, docs, ini, prompter, nullptr, parent);
        }));
    registerDeskForm(wiring, QStringLiteral("FRM_REPDOCUMENTI"),
        deferredForm([](Database &, desk::TDmPrintRicevutePark &dm, desk::DeskSaleDocuments &docs,
                         IniFile &ini, TDeskPrompter &prompter, QWidget *parent) -> QWidget * {
            return new desk::TFRM_REPDOCUMENTI(dm, docs, ini, prompter, nullptr, parent);
        }));
    // "Ristampa documento": a printed document found again and printed on the documents
    // printer of [Stampe documenti vendita], its totals on the pole display.
    registerDeskForm(wiring, QStringLiteral("WnRistampaComanda"),
        [startupOf, lookupsOf = wiring.lookupsOf](QWidget *parent) -> QWidget * {
            return NuovaRistampa(startupOf(), lookupsOf ? lookupsOf() : nullptr, parent);
        });
}

// The archiving of history: the form owns its module and the test-bill database it moves.
static void RegisterArchivingForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("WnArchiviazione"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        if (!startup || !startup->cuvoro())
            throw OperationError(
                QStringLiteral("Archiviazione/Recupero storico: database non aperto"));
        auto prova = std::make_unique<Database>(startup->cuvoro()->session());
        prova->open(QLatin1String(Alias::Prova));
        auto dm = std::make_unique<TDmArchiviazione>(*startup->cuvoro(), prova.get());
        auto *form
            = new TWnArchiviazione(*dm, startup->settingsIni(), ProgramFolder::path(), parent);
        prova.release()->setParent(form);
        dm.release()->setParent(form);
        return form;
    });
}

// The sales summary, the article master list, the bills listing and the badge list.
static void RegisterSalesReportForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    auto cuvoro = [startupOf] { return startupOf() ? startupOf()->cuvoro() : nullptr; };
    registerDeskForm(wiring, QStringLiteral("WnPrintRiepilogoVenduto"), [cuvoro](QWidget *parent) {
        return new TWnPrintRiepilogoVenduto(cuvoro(), TGlobalSettings::OpenSettingsIni(), parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnRpArticoli"),
        [cuvoro](QWidget *parent) { return new TWnRpArticoli(cuvoro(), parent); });
    registerDeskForm(
        wiring, QStringLiteral("WnRpListatoConti"), [cuvoro, startupOf](QWidget *parent) {
            return new TWnRpListatoConti(cuvoro(), SettingsOf(startupOf).SalvaSondeo, parent);
        });
    registerDeskForm(wiring, QStringLiteral("WnRpListaBadge"),
        [cuvoro](QWidget *parent) { return new TWnRpListaBadge(cuvoro(), parent); });
    // Cash-outs and cash differences: the register and its print.
    registerDeskForm(wiring, QStringLiteral("WnUscite"),
        [cuvoro](QWidget *parent) { return new TWnUscite(cuvoro(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnRpUscite"),
        [cuvoro](QWidget *parent) { return new TWnRpUscite(cuvoro(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnRpListatoCarteCredito"),
        [cuvoro](QWidget *parent) { return new TWnRpListatoCarteCredito(cuvoro(), parent); });
    // The customer statement and the control listing.
    registerDeskForm(wiring, QStringLiteral("WnRpEstrattoConto"),
        [cuvoro](QWidget *parent) { return new TWnRpEstrattoConto(cuvoro(), parent); });
    // The customer journal, trial or official.
    registerDeskForm(wiring, QStringLiteral("WnRpGiornale"),
        [cuvoro](QWidget *parent) { return new TWnRpGiornale(cuvoro(), parent); });
    // The editor of closed-sale headers.
    registerDeskForm(wiring, QStringLiteral("FmModVendita"),
        [cuvoro](QWidget *parent) { return new TFmModVendita(cuvoro(), parent); });
    // The credits settlement of customers buying on account.
    registerDeskForm(wiring, QStringLiteral("WnCrediti"),
        [cuvoro](QWidget *parent) { return new TWnCrediti(cuvoro(), parent); });
}

// The invoice database ([Database] DBName) of a form, kept while the form lives.
static std::shared_ptr<TReportDatabase> InvoiceDatabaseOf(const StartupOf &startupOf, QObject *form)
{
    auto db = std::make_shared<TReportDatabase>(
        startupOf() ? startupOf()->cuvoro() : nullptr, SettingsOf(startupOf).DBName);
    QObject::connect(form, &QObject::destroyed, [db] {});
    return db;
}

// The invoicing runs over their start-up modules.
static void RegisterInvoicingForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("WnElaboraFatture"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        desk::TDmStartup *modules = ModulesOf(startupOf);
        const int gruppi = startup && startup->settingsIni()
            ? startup->settingsIni()->readInteger(
                QStringLiteral("Personalizzazioni"), QStringLiteral("GruppiFatturaRicevute"), 1)
            : 1;
        auto *form = new TWnElaboraFatture(modules
                ? modules->module<TDmElaboraFatture>(QStringLiteral("TDmElaboraFatture"))
                : nullptr,
            gruppi, parent);
        // The run previews its provisional invoices in the invoice listing.
        auto invoiceDb = InvoiceDatabaseOf(startupOf, form);
        form->setListingPreview([invoiceDb, form](const ProvisionalListingRequest &request) {
            PreviewListatoFatture(
                *invoiceDb->database(), ListatoDellaElaborazione(request), form->settings(), form);
        });
        return form;
    });
    registerDeskForm(
        wiring, QStringLiteral("FRM_ELABORAFATTURATICKET"), [startupOf](QWidget *parent) {
            Database *cuvoro = startupOf() ? startupOf()->cuvoro() : nullptr;
            auto *form
                = new TFRM_ELABORAFATTURATICKET(cuvoro, SettingsOf(startupOf).DBName, parent);
            // The run writes its invoices into the invoice database, where the print
            // dialogs and the listing read them.
            if (cuvoro) {
                auto invoiceDb = InvoiceDatabaseOf(startupOf, form);
                form->setInvoiceDatabase(invoiceDb->database());
                form->setListingPreview(
                    [invoiceDb, form](const ProvisionalListingRequest &request) {
                        PreviewListatoFatture(*invoiceDb->database(),
                            ListatoDellaElaborazione(request), form->settings(), form);
                    });
            }
            return form;
        });
    registerDeskForm(wiring, QStringLiteral("FmVersamenti"), [startupOf](QWidget *parent) {
        return new TFmVersamenti(startupOf() ? startupOf()->cuvoro() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnPrintFattBadge"), [startupOf](QWidget *parent) {
        Database *cuvoro = startupOf() ? startupOf()->cuvoro() : nullptr;
        auto *form = new TWnPrintFattBadge(cuvoro, parent);
        // The customer button: the single-choice search of customers.
        form->setCustomerSearch([cuvoro, form] {
            TFRM_READFORNI::SearchTable = QStringLiteral("TAB_CLI");
            TFRM_READFORNI::SelectedCode = 0;
            TFRM_READFORNI dialog(cuvoro, form);
            dialog.exec();
            return TFRM_READFORNI::SelectedCode;
        });
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnCaricaTicket"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        desk::TDmStartup *modules = ModulesOf(startupOf);
        IniFile *ini = startup ? startup->settingsIni() : nullptr;
        const int cassa
            = ini ? ini->readInteger(QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1) : 1;
        return new TWnCaricaTicket(startup ? startup->cuvoro() : nullptr,
            modules ? modules->module<TDmModificaTavolo>(QStringLiteral("TDmModificaTavolo"))
                    : nullptr,
            ini, cassa, parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnRpListatoFatture"), [startupOf](QWidget *parent) {
        auto *form = new TWnRpListatoFatture(nullptr,
            SettingsOf(startupOf).DBName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) == 0,
            parent);
        form->setInvoiceDatabase(InvoiceDatabaseOf(startupOf, form)->database());
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnRpRiBa"), [startupOf](QWidget *parent) {
        // The bank receipts of the invoices, where the runs wrote them.
        auto *form = new TWnRpRiBa(nullptr, parent);
        if (startupOf() && startupOf()->cuvoro())
            form->setDatabase(InvoiceDatabaseOf(startupOf, form)->database());
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnRpListatoTicket"), [startupOf](QWidget *parent) {
        Database *cuvoro = startupOf() ? startupOf()->cuvoro() : nullptr;
        auto *form = new TWnRpListatoTicket(nullptr, cuvoro, parent);
        form->setSalesDatabase(InvoiceDatabaseOf(startupOf, form)->database());
        return form;
    });
}

// The invoice print dialogs over their start-up modules.
static TFattureLook InvoiceLook(const StartupOf &startupOf)
{
    const DeskReportSettings settings = DeskReportSettings::of(SettingsOf(startupOf));
    TFattureLook look;
    look.bandColor = settings.bandColor;
    look.frameWidth = settings.frameWidth;
    look.printer = settings.printer;
    TDeskStartup *startup = startupOf();
    if (startup && startup->settingsIni())
        look.logoFile = startup->settingsIni()->readString(
            QStringLiteral("Personalizzazioni"), QStringLiteral("LogoFatture"), QString());
    return look;
}

static QDialog *NewPrintFatture(const StartupOf &startupOf, const QString &name, QWidget *parent)
{
    desk::TDmStartup *modules = ModulesOf(startupOf);
    TDeskStartup *startup = startupOf();
    const int gruppi = startup && startup->settingsIni()
        ? startup->settingsIni()->readInteger(
            QStringLiteral("Personalizzazioni"), QStringLiteral("GruppiFatturaRicevute"), 1)
        : 1;
    // The customers' search of the badge/voucher and deposit invoices.
    const auto search = [startupOf](QDialog *form, int) {
        TDeskStartup *startup = startupOf();
        TFRM_READFORNI::SearchTable = QStringLiteral("TAB_CLI");
        TFRM_READFORNI::SelectedCode = 0;
        TFRM_READFORNI dialog(startup ? startup->cuvoro() : nullptr, form);
        dialog.exec();
        return TFRM_READFORNI::SelectedCode;
    };
    return CreatePrintFattureForm(name,
        modules ? modules->module<TDmRpFatture>(QStringLiteral("TDmRpFatture")) : nullptr,
        modules ? modules->module<TDmPrintFatture>(QStringLiteral("TDmPrintFatture")) : nullptr,
        InvoiceLook(startupOf), gruppi, search, parent);
}

static void RegisterInvoicePrintForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    for (const char *name :
        {"WnPrintFattureBadgeBuoni", "WnPrintFattureTicket", "WnPrintFattureVersamenti"}) {
        const QString form = QString::fromLatin1(name);
        registerDeskForm(wiring, form, [startupOf, form](QWidget *parent) {
            return NewPrintFatture(startupOf, form, parent);
        });
    }
    registerDeskForm(wiring, QStringLiteral("fmModFatture"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        const int gruppi = startup && startup->settingsIni()
            ? startup->settingsIni()->readInteger(
                QStringLiteral("Personalizzazioni"), QStringLiteral("GruppiFatturaRicevute"), 1)
            : 1;
        return CreateModFattureForm(
            startup ? startup->cuvoro() : nullptr, gruppi,
            [startupOf](QDialog *form, int current) {
                TDeskStartup *startup = startupOf();
                TFRM_READFORNI::SearchTable = QStringLiteral("TAB_CLI");
                TFRM_READFORNI::SelectedCode = current;
                TFRM_READFORNI dialog(startup ? startup->cuvoro() : nullptr, form);
                dialog.exec();
                return TFRM_READFORNI::SelectedCode;
            },
            parent);
    });
}

void RegisterCuvodeskForms(
    TMenuDispatch &forms, const StartupOf &startupOf, const LookupsOf &lookupsOf)
{
    const FormWiring wiring {forms, startupOf, lookupsOf};
    RegisterInvoicePrintForms(wiring);
    RegisterSaleForms(wiring);
    RegisterArchivingForms(wiring);
    registerDeskForm(wiring, QStringLiteral("WnPrintRiepIncassi"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TWnPrintRiepIncassi(startup ? startup->cuvoro() : nullptr,
            startup && startup->settingsIni() ? startup->settingsIni()->fileName() : QString(),
            parent);
    });
    RegisterInvoicingForms(wiring);
    // Each later form is added here as it is built; the menu offers only these.
    // The about box names the back office, as its logo does.
    registerDeskForm(wiring, QStringLiteral("WnAbout"), [](QWidget *parent) {
        return new TWnAbout(BackOfficeBuild, parent,
            {QStringLiteral("Cuvodesk"),
                QStringLiteral("sistema per il rilevamento delle attività di vendita"),
                QStringLiteral("realizzato da Cuvo Sistemi")});
    });
    registerDeskForm(wiring, QStringLiteral("FmViewLog"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TFmViewLog(startup ? startup->cuvoro() : nullptr, parent);
    });
    RegisterCustomerAndAdminForms(wiring);
    // The lookup tables, the numerators and the article-message links.
    registerDeskForm(wiring, QStringLiteral("FRM_TABELL1"), [startupOf](QWidget *parent) {
        desk::TDmStartup *modules = ModulesOf(startupOf);
        Tabell1Modules tabell1;
        if (modules) {
            tabell1.exportTable = modules->module<TDmExportTable>(QStringLiteral("TDmExportTable"));
            tabell1.aggiornaVarianti
                = modules->module<TDmAggiornaVarianti>(QStringLiteral("TDmAggiornaVarianti"));
            tabell1.utils = modules->module<TDmUtilsBDE>(QStringLiteral("TDmUtilsBDE"));
        }
        tabell1.exportConfigured = SettingsOf(startupOf).ExportConfigured;
        return new TFRM_TABELL1(
            startupOf() ? startupOf()->cuvoro() : nullptr, parent, nullptr, tabell1);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_TABELL2"), [startupOf](QWidget *parent) {
        return new TFRM_TABELL2(startupOf() ? startupOf()->cuvoro() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnArtMess"), [startupOf](QWidget *parent) {
        return new TWnArtMess(startupOf() ? startupOf()->cuvoro() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("FRM_ARTICOLI"), [startupOf](QWidget *parent) {
        QWidget *form = ArticleForms::Articoli(startupOf(), parent);
        if (auto *articoli = qobject_cast<TFRM_ARTICOLI *>(form))
            articoli->setExport(ExportHooksOf(ExportModule(startupOf)));
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("FRM_GESTMENU"),
        [startupOf](QWidget *parent) { return ArticleForms::GestMenu(startupOf(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnMenuGiorno"),
        [startupOf](QWidget *parent) { return ArticleForms::MenuGiorno(startupOf(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnStruMenu"),
        [startupOf](QWidget *parent) { return ArticleForms::StruMenu(startupOf(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnRpMenuGiorno"),
        [startupOf](QWidget *parent) { return ArticleForms::RpMenuGiorno(startupOf(), parent); });
    registerDeskForm(wiring, QStringLiteral("WnVarianti"), [startupOf](QWidget *parent) {
        auto *form = ArticleForms::Varianti(startupOf(), parent, VariantGenerator(startupOf));
        if (auto *varianti = qobject_cast<TWnVarianti *>(form))
            varianti->setExport(ExportHooksOf(ExportModule(startupOf)));
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnConfigTouch"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TWnConfigTouch(
            startup ? startup->touch() : nullptr, startup ? startup->cuvoro() : nullptr, parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnConfPalm"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TWnConfPalm(startup ? startup->cuvoro() : nullptr,
            startup ? startup->touch() : nullptr,
            TDmConfPalm::MaxExportCode(startup ? startup->settingsIni() : nullptr),
            ProgramFolder::path(), parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnExportDati"), [startupOf](QWidget *parent) {
        // The exporter lives as long as the form.
        auto target = std::make_shared<ExportModuleTarget>(startupOf);
        auto *form = new TWnExportDati(ExportModule(startupOf) ? target.get() : nullptr,
            SettingsOf(startupOf).ExportConfigured, parent);
        QObject::connect(form, &QObject::destroyed, [target] {});
        return form;
    });
    RegisterSalesReportForms(wiring);
}

int RunCuvodesk(PosApplication &app, const QStringList &arguments, IniMessageSink &iniMessages)
{
    static const QString kClass = QStringLiteral("TFRM_STARTUP");
    PrevInstance instance;
    if (!instance.continueStartup(arguments, kClass, 1964))
        return PrevInstance::ExitCodeRunning;

    QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
    QApplication::setQuitOnLastWindowClosed(false);
    TDeskDialogs dialogs;
    // The run's wiring: the data modules' factories and the menu's forms, then the lookup
    // dialogs once the operator has logged in.
    desk::TModuleRegistry modules;
    RegisterCuvodeskModules(modules);
    TMenuDispatch forms;

    // The engine session of the run: its databases live inside the start-up window.
    Session session;
    TFRM_STARTUP startup(session, dialogs, modules, forms);
    std::unique_ptr<TDeskLookups> lookups;
    RegisterCuvodeskForms(
        forms, [&startup] { return startup.startup(); }, [&lookups] { return lookups.get(); });
    app.setErrorReporter([&startup](const QString &message) { startup.AppException(message); });
    BusWindow bus(kClass, &startup);
    // A second instance brings forward whichever window is in use now.
    bus.addSendHandler([&instance, &startup](quint32 msg, qint64, qint64) -> std::optional<qint64> {
        QWidget *front = startup.menu() ? static_cast<QWidget *>(startup.menu())
                                        : static_cast<QWidget *>(startup.login());
        return instance.answer(kClass, msg, RaiserOf(front ? front : &startup));
    });
    app.setTerminationHandler([] { QApplication::exit(0); });
    QObject::connect(
        &startup, &TFRM_STARTUP::terminateRequested, &app, [] { QApplication::exit(0); });

    // The start-up opens the settings INI first: a missing file is told here.
    QString settingsIni;
    LocateBackOfficeIni(settingsIni, &iniMessages);
    int exitCode = 0;
    if (!startup.start(&exitCode))
        return exitCode;
    // The lookup dialogs are created once the operator has logged in.
    QObject::connect(startup.login(), &TFRM_LOGO::loggedIn, &startup, [&startup, &lookups] {
        lookups = std::make_unique<TDeskLookups>(startup.startup()->cuvoro());
    });
    const int code = QApplication::exec();
    lookups.reset();
    app.setTerminationHandler({});
    app.setErrorReporter({});
    return code;
}
