/*
 * Wires the back office and runs it: factories for the data modules and the menu forms are
 * registered by name, then the start-up window, the login and the event loop are run over them. No
 * form or module is built at registration; a factory asks for the start-up, its databases, INI and
 * modules when the form is opened, so it must cope with a start-up that is not there yet. Forms
 * find modules by the registered names, which must be spelled the same on both sides. Objects of
 * one form are tied to its lifetime; shared ones come from the run's services.
 */
#include "CuvodeskStartup.h"

#include "ArticleForms.h"
#include "BusWidgetRaise.h"
#include "BusWindow.h"
#include "Catalogue.h"
#include "CustomerDisplay.h"
#include "CuvodeskServices.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DeskComandaExport.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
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
#include "TDmFClienti.h"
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
#include "TWnReportDialog.h"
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
    // Returned by value, so a module reads a snapshot taken at its creation; a module that must
    // follow the run's own settings object is given the pointer through setProgramSettings
    // instead.
    return c.settings ? *c.settings : TGlobalSettings {};
}

// The module with its invoice database ([Database] DBName), kept as long as the module.
template<class Module> Module *WithInvoiceDatabase(Module *module, const desk::TStartupContext &c)
{
    auto invoiceDb = std::make_shared<TReportDatabase>(c.cuvoro, SettingsOf(c).DBName);
    // The closure's copy of the shared pointer is what keeps the invoice database alive after this
    // function returns. It must stay captured by value: a reference would dangle as soon as the
    // module is handed back.
    module->setInvoiceDatabase([invoiceDb] { return invoiceDb->database(); });
    return module;
}
} // namespace

// Fills the registry with a factory for each start-up module. The strings are the keys that the
// forms pass to module<T>(name) later, so renaming one here makes those lookups miss. A factory
// gets the run's databases, settings and prompter in its context and the owner that the new module
// is parented to. The services are captured by reference and must outlive the registry's use.
void RegisterCuvodeskModules(desk::TModuleRegistry &modules, CuvodeskServices &services)
{
    modules.registerModule(
        QStringLiteral("TDmModificaTavolo"), [](const desk::TStartupContext &c, QObject *owner) {
            return new TDmModificaTavolo(c.cuvoro, owner);
        });
    modules.registerModule(
        QStringLiteral("TDmElaboraFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            return WithInvoiceDatabase(new TDmElaboraFatture(c.cuvoro, owner), c);
        });
    modules.registerModule(
        QStringLiteral("TDmRpFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            return WithInvoiceDatabase(new TDmRpFatture(c.cuvoro, owner), c);
        });
    modules.registerModule(
        QStringLiteral("TDmPrintFatture"), [](const desk::TStartupContext &c, QObject *owner) {
            return WithInvoiceDatabase(
                new TDmPrintFatture(c.cuvoro, SettingsOf(c).DBName, owner), c);
        });
    modules.registerModule(
        QStringLiteral("TDmUtilsBDE"), [](const desk::TStartupContext &c, QObject *owner) {
            // The prompter is optional in the context but is dereferenced for the constructor, so
            // its absence is refused by name before anything is allocated. The other modules that
            // ask the operator do the same.
            if (!c.prompter)
                throw OperationError(QStringLiteral("TDmUtilsBDE: nessun prompter per i messaggi"));
            return new TDmUtilsBDE(*c.prompter, owner);
        });
    modules.registerModule(QStringLiteral("TDmExportTable"),
        [&services](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw OperationError(
                    QStringLiteral("TDmExportTable: nessun prompter per i messaggi"));
            // The INI is bound to a reference as well, so it gets the same check as the prompter,
            // with its own message to tell the two cases apart.
            if (!c.ini)
                throw OperationError(QStringLiteral("TDmExportTable: nessun file di impostazioni"));
            auto *module = new TDmExportTable(c.cuvoro, *c.prompter, *c.ini, owner);
            // The progress window belongs to the services, not to the module: the module holds
            // only a pointer to it, and the services have to outlive the export.
            module->setProgress(&services.exportProgress());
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
            // The test-bill database is a separate connection on the same session as CUVORO. It is
            // opened while the unique pointer still holds it, so an exception on opening frees it;
            // after that the ownership moves into the module.
            auto prova = std::make_unique<Database>(c.cuvoro->session());
            prova->open(QStringLiteral("CUVOPROVAEURO"));
            return new desk::TDmSondeo(std::move(prova), true, owner);
        });
    modules.registerModule(
        QStringLiteral("TDmAggiornaVarianti"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw OperationError(
                    QStringLiteral("TDmAggiornaVarianti: nessun prompter per i messaggi"));
            if (!c.ini)
                throw OperationError(
                    QStringLiteral("TDmAggiornaVarianti: nessun file di impostazioni"));
            auto *module = new TDmAggiornaVarianti(c.cuvoro, c.touch, *c.prompter, *c.ini, owner);
            module->setProgramSettings(c.settings);
            return module;
        });
}

// The order-monitor export module and the variant generator of the lookup tables, as
// the article forms and the table export dialog use them; none when the start-up has not
// created them.
namespace {
// Null has two meanings here, no start-up yet or a start-up without modules, and the callers treat
// both alike. They must check the result before asking for a module by name.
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
    // The dispatch and the services are held by reference, the two accessors by value. A copy of
    // this struct can therefore be kept in a factory after the original wiring is gone, as the
    // tables view does, as long as the dispatch and the services themselves still exist.
    TMenuDispatch &forms;
    CuvodeskServices &services;
    StartupOf startupOf;
    LookupsOf lookupsOf;
};

// A menu form over the start-up: it gets the run's dialogs (unless it was made with a
// prompter of its own); a data form also the run's lookup catalogue, lookup dialogs,
// settings and key-violation module (the forms it opens use them too).
void registerDeskForm(
    const FormWiring &wiring, const QString &formName, TMenuDispatch::Factory factory)
{
    // The closure takes copies of the accessors and a pointer to the dialogs, never the wiring
    // itself, which is a local of the registering function and no longer exists when the menu
    // opens the form.
    wiring.forms.registerForm(formName,
        [startupOf = wiring.startupOf, lookupsOf = wiring.lookupsOf,
            dialogs = &wiring.services.dialogs(),
            factory = std::move(factory)](QWidget *parent) -> QWidget * {
            // The form is complete before any of the steps below run. A factory that needs lookups
            // or settings during its own construction has to set them itself, as the counter sale
            // does.
            QWidget *form = factory(parent);
            // Asked at the moment of opening, not at registration, because the start-up comes into
            // being in between.
            TDeskStartup *startup = startupOf();
            // The forms it opens ask through the same dialogs, whether or not it is a data form.
            if (auto *data = qobject_cast<TDataForm *>(form);
                form && !(data && data->runPrompter()))
                TDataForm::offerPrompter(form, dialogs);
            if (auto *data = qobject_cast<TDataForm *>(form); data && lookupsOf)
                data->setLookups(lookupsOf());
            // Catalogue and run settings are given only where the form has none, so what a factory
            // has set on purpose is kept. The key-violation module is not guarded this way: it is
            // set on each opening for which the start-up has modules.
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

// Looked up afresh on each call and possibly null, so a caller that keeps the result has to guard
// it. The hooks below do that with a QPointer, the export dialog's target by asking again for each
// export.
TDmExportTable *ExportModule(const StartupOf &startupOf)
{
    desk::TDmStartup *startup = ModulesOf(startupOf);
    return startup ? startup->module<TDmExportTable>(QStringLiteral("TDmExportTable")) : nullptr;
}

ExportHooks ExportHooksOf(TDmExportTable *module)
{
    if (!module)
        return {};
    // The QPointer turns null when the module is destroyed. A form that is still open then calls
    // hooks that do nothing, where a plain pointer would be left dangling.
    QPointer<TDmExportTable> m(module);
    return {
        [m](int kind) {
            // The module takes the kind as one byte, so only 0 to 255 pass unchanged: 257 would
            // arrive as 1.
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

// Gives the variants form and its module two functions over the start-up's generator: whether
// updating is enabled, and the update itself. Without the generator the result is empty, which is
// a different state from a generator that answers false, so a receiver must test for it before
// calling.
TDmVarianti::Generatore VariantGenerator(const StartupOf &startupOf)
{
    desk::TDmStartup *startup = ModulesOf(startupOf);
    QPointer<TDmAggiornaVarianti> m(startup
            ? startup->module<TDmAggiornaVarianti>(QStringLiteral("TDmAggiornaVarianti"))
            : nullptr);
    if (!m)
        return {};
    // If the module goes away while the form is open, the first function answers false and the
    // second does nothing.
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
    // Resolves the module again for each export, so a dialog left open never works on a module
    // that has gone. Its absence is raised as an error here because the two export calls return
    // nothing through which they could report it.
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

} // namespace

namespace {
// A menu form made over the run's CUVORO database alone (none before the start-up).
template<class Form> QWidget *OverCuvoro(Database *cuvoro, QWidget *parent)
{
    // Being a template function and not a closure, each instance has the same plain signature and
    // fits the function pointer in the table below, so a form needs just one line there.
    return new Form(cuvoro, parent);
}

// One line of a registration table. The name must be a string that stays valid until it is
// registered, in practice a literal, and is the key under which the menu opens the form.
struct CuvoroForm {
    const char *name;
    QWidget *(*make)(Database *, QWidget *);
};

void registerCuvoroForms(const FormWiring &wiring, std::initializer_list<CuvoroForm> forms)
{
    // The name is converted and the make pointer copied out of f, because the initializer list's
    // array ends with the registration call while the factories live on.
    for (const CuvoroForm &f : forms)
        registerDeskForm(wiring, QString::fromLatin1(f.name),
            [startupOf = wiring.startupOf, make = f.make](QWidget *parent) {
                TDeskStartup *startup = startupOf();
                // A null database is passed on when there is no start-up; the form is still made,
                // so its constructor has to accept null.
                return make(startup ? startup->cuvoro() : nullptr, parent);
            });
}
} // namespace

namespace {
// [Personalizzazioni] GruppiFatturaRicevute of the run's INI: 1 without it.
int GruppiFatturaRicevute(TDeskStartup *startup)
{
    // The two defaults of 1 cover different cases: the one inside readInteger a missing key, the
    // last one a run without an INI. Change them together.
    return startup && startup->settingsIni() ? startup->settingsIni()->readInteger(
               QStringLiteral("Personalizzazioni"), QStringLiteral("GruppiFatturaRicevute"), 1)
                                             : 1;
}

// The single-choice search of customers, on current at first: the code chosen.
int SearchCustomer(Database *cuvoro, int current, QWidget *parent)
{
    // The result of exec is not looked at. The answer is the code the dialog holds once it has
    // closed, and it was given the current one beforehand.
    TFRM_READFORNI dialog(cuvoro, parent);
    dialog.setSearchTable(QStringLiteral("TAB_CLI"));
    dialog.setSelectedCode(current);
    dialog.exec();
    return dialog.selectedCode();
}
} // namespace

// Declared ahead of its definition because the customer form below needs it before the invoicing
// forms do.
static std::shared_ptr<TReportDatabase> InvoiceDatabaseOf(
    const StartupOf &startupOf, QObject *form);

// Customers, suppliers, users and profiles, password, general parameters.
static void RegisterCustomerAndAdminForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("FRM_CLIENTI"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        TFRM_CLIENTI::Settings settings;
        // The till is read from the INI when the form is opened; without an INI the form's own
        // default for it stands. The points settings come from the run's settings, which fall back
        // to defaults by themselves.
        if (startup && startup->settingsIni())
            settings.cassa = startup->settingsIni()->readInteger(
                QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1);
        const TGlobalSettings run = SettingsOf(startupOf);
        settings.gestionePunti = run.GestionePunti;
        settings.defaultPuntiPerEuro = run.DefaultPuntiPerEuro;
        auto *form = new TFRM_CLIENTI(startup ? startup->cuvoro() : nullptr, settings, parent);
        // Deposit invoices share the numerator of the invoice database under one numbering.
        const std::shared_ptr<TReportDatabase> invoices = InvoiceDatabaseOf(startupOf, form);
        // The closure holds its own share of the invoice database. The form's module can ask for
        // the connection at any time later, not just while the form is being made.
        form->dm().setInvoiceDatabase([invoices] { return invoices->database(); });
        return form;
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
    registerCuvoroForms(wiring,
        {{"FRM_FORNITORI", OverCuvoro<TFRM_FORNITORI>}, {"FRM_PARGENE", OverCuvoro<TFRM_PARGENE>}});
}

// "Ristampa documento" with its own module and documents, freed with the form.
// The table lookup is that of lookups, else one of the form's own.
static desk::TWnRistampaComanda *NuovaRistampa(
    CuvodeskServices &services, TDeskStartup *startup, TDeskLookups *lookups, QWidget *parent)
{
    // The three checks run left to right, so each pointer is known before it is used. They come
    // ahead of every allocation, and the references taken below rely on them.
    if (!startup || !startup->cuvoro() || !startup->settingsIni())
        throw OperationError(QStringLiteral("Ristampa documento: database non aperto"));
    CuvodeskServices::DisplayCliente &polo = services.displayCliente(startup);
    Database &cuvo = *startup->cuvoro();
    IniFile &ini = *startup->settingsIni();
    // The order of the next steps matters: the documents load the printer settings into the
    // services' port first, then the module is built over the documents and given that same port
    // with its timer. Until the form exists both are held by unique pointers and freed if a step
    // throws.
    auto docs = std::make_unique<desk::DeskSaleDocuments>(cuvo);
    docs->LoadDocPrinterSettings(ini, &services.portaRistampa());
    auto dm = std::make_unique<desk::TDmRistampaComanda>(cuvo, *docs, services.dialogs());
    dm->setStampante(&services.portaRistampa(), &services.timerRistampa());
    dm->setDisplay(&polo.display, &polo.port);
    auto *form = new desk::TWnRistampaComanda(
        *dm, services.dialogs(),
        [&services, lookups, own = std::make_shared<std::unique_ptr<TDeskLookups>>()](
            int tabella, const QString &corrente) {
            TDeskLookups *l = lookups;
            if (!l) {
                if (!*own)
                    *own = std::make_unique<TDeskLookups>(nullptr, &services.dialogs());
                l = own->get();
            }
            // The results record carries both the question and the answer. DecodeResult starts as
            // the current code, so a dialog that leaves it alone gives that code back: with "12"
            // passed in and nothing chosen, "12" is returned.
            l->results().DecodeTableNo = tabella;
            l->results().DecodeCode = corrente;
            l->results().DecodeResult = corrente;
            l->ReadTab().exec();
            return l->results().DecodeResult;
        },
        parent);
    // Freed after the form, the module before the documents it prints with.
    dm.release()->setParent(form);
    // Qt deletes children in the order in which they were added, so attaching the module first is
    // what makes it go before the documents. Swapping the two lines would leave the module with a
    // reference to freed documents.
    docs.release()->setParent(form);
    return form;
}

// The close of a bill of the run's services, with the run's INI.
static TFRM_VENDITA::Chiusura ChiusuraVendita(CuvodeskServices &services, TDeskStartup *startup,
    TDmVendita &dm, TDmModificaTavolo &numeri, desk::TDmSondeo *sondeo)
{
    // Bundles what a sale form needs to close its bills. The module inside is the one shared by
    // the whole run: the first call builds it from these arguments, and later calls get the same
    // object back whatever they pass.
    TFRM_VENDITA::Chiusura c;
    c.modulo = &services.chiusuraVendita(startup, dm, numeri, sondeo);
    c.ini = startup ? startup->settingsIni() : nullptr;
    // The customer search of the voucher and of the document's heading starts with no code.
    Database *cuvoro = startup ? startup->cuvoro() : nullptr;
    // The database pointer is captured here and not asked for again, so this function must not be
    // used after the start-up's databases are closed.
    c.ricercaCliente = [cuvoro](QWidget *parent) { return SearchCustomer(cuvoro, 0, parent); };
    return c;
}

namespace {
// The start-up modules a sale form works with; refused with `form`'s name when the
// start-up has not made them.
struct SaleModules {
    // The two references stand for modules that are required. The pointer is the optional one: it
    // is null in a run that does not have the TDmSondeo module.
    TDmVendita &dm;
    TDmModificaTavolo &numeri;
    desk::TDmSondeo *sondeo;
};

// Collects the modules for one opening of a sale form, or throws before any part of the form is
// made. Only the two required ones are checked, and the form name starts the message so the
// operator sees which window was refused.
SaleModules SaleModulesOf(const StartupOf &startupOf, const QString &form)
{
    desk::TDmStartup *modules = ModulesOf(startupOf);
    auto *dm = modules ? modules->module<TDmVendita>(QStringLiteral("TDmVendita")) : nullptr;
    auto *numeri = modules ? modules->module<TDmModificaTavolo>(QStringLiteral("TDmModificaTavolo"))
                           : nullptr;
    if (!dm || !numeri)
        throw OperationError(form + QStringLiteral(": il modulo della vendita non è attivo"));
    // There is no null check on modules here because none is needed: a found dm already proves
    // that it is set.
    return {*dm, *numeri, modules->module<desk::TDmSondeo>(QStringLiteral("TDmSondeo"))};
}

// The sale settings of the run's till: its new sale numbers come from the sale-number module.
TVenditaComanda::Settings SaleSettings(const StartupOf &startupOf, TDmModificaTavolo &numeri)
{
    // The sale numbers come from a callback, so a number is taken when a sale needs one and not
    // when the form opens. The till is copied into the closure, and the numbering stays with that
    // till for as long as the form is used.
    TVenditaComanda::Settings settings;
    settings.cassa = SettingsOf(startupOf).Cassa;
    QPointer<TDmModificaTavolo> n(&numeri);
    const int cassa = settings.cassa;
    // Answers -1 once the number module is gone, in place of a call through a dead pointer. Users
    // of the callback must take a negative value as no number.
    settings.nuovoProgressivo
        = [n, cassa] { return n ? n->GetNuovoProgressivoCassa(0, cassa, true) : -1; };
    return settings;
}

// The run's pole display, with [Display Cliente] VisualizzaTotaleSubito.
TFRM_VENDITA::Display SaleDisplay(CuvodeskServices &services, TDeskStartup *startup)
{
    // The two pointers lead into the services' own display record, so the form does not own them,
    // and the counter sale and the tables view drive the same port. The flag is read anew for each
    // form and is false without an INI.
    CuvodeskServices::DisplayCliente &polo = services.displayCliente(startup);
    return {&polo.display, &polo.port,
        startup && startup->settingsIni()
            && startup->settingsIni()->readBool(QStringLiteral("Display Cliente"),
                QStringLiteral("VisualizzaTotaleSubito"), false)};
}

// The order export of the run's services, where the INI has one.
void SetSaleExport(CuvodeskServices &services, TDeskStartup *startup, TDmVendita &dm, int cassa,
    const std::function<void(TFRM_VENDITA::Esportazione)> &set)
{
    // The setter is passed as a function because the counter sale and the tables view are
    // different classes that take the same export. Without an export it is not called, and the
    // form stays as it was made. The till counts just for the first call of the run, which builds
    // the export.
    if (DeskComandaExport *esportazione
        = services.esportazioneVendita(dm, startup ? startup->settingsIni() : nullptr, cassa))
        set(EsportazioneComanda(*esportazione, services.dialogs()));
}
} // namespace

// "Vendita al banco": the sale form without a table; the operator's answers from the
// program's dialogs.
static void RegisterCounterSaleForm(const FormWiring &wiring)
{
    registerDeskForm(wiring, QStringLiteral("FRM_VENDITA"),
        [startupOf = wiring.startupOf, lookupsOf = wiring.lookupsOf, &services = wiring.services](
            QWidget *parent) -> QWidget * {
            // Comes first so that a missing module throws before a form is allocated.
            const SaleModules sale = SaleModulesOf(startupOf, QStringLiteral("Vendita"));
            const TVenditaComanda::Settings settings = SaleSettings(startupOf, sale.numeri);
            auto *form
                = new TFRM_VENDITA(sale.dm, settings, services.dialogs(), sale.sondeo, parent);
            // The lookups are set here and not left to registerDeskForm, which acts after this
            // factory has returned: by then Execute has already started the sale.
            if (lookupsOf)
                form->setLookups(lookupsOf());
            // Table 0 stands for a sale without a table. The close, the export and the display are
            // attached afterwards, before the form is returned and can be shown.
            form->Execute(0, TVenditaComanda::ModoBanco);
            TDeskStartup *startup = startupOf();
            form->setChiusura(
                ChiusuraVendita(services, startup, sale.dm, sale.numeri, sale.sondeo));
            SetSaleExport(services, startup, sale.dm, settings.cassa,
                [form](TFRM_VENDITA::Esportazione e) { form->setEsportazione(std::move(e)); });
            form->setDisplay(SaleDisplay(services, startup));
            return form;
        });
}

// The tables view's sounds of errors and its seconds of totals on the pole display.
static void SetVistaTavoliIni(TWnVistaTavoli &form, const IniFile *ini)
{
    // Without an INI neither setter is called and the form keeps its own values. With an INI but
    // no such keys they are called with an empty path and 0 seconds.
    if (!ini)
        return;
    form.setSuonoErrori({ini->readString(QStringLiteral("Personalizzazioni"),
                             QStringLiteral("PathSuonoErrori"), QString()),
        ini->readInteger(
            QStringLiteral("Personalizzazioni"), QStringLiteral("IntervalloSecondiSuonoErrori"), 0),
        {}});
    form.setSecondiTotali(ini->readInteger(
        QStringLiteral("Display Cliente"), QStringLiteral("SecondiVisualizzazioneTotali"), 0));
}

// "Visualizzazione Tavoli": the rooms and tables; the back office is one more sale
// station, whose claims of tables name its till.
static QWidget *NuovaVistaTavoli(const FormWiring &wiring, QWidget *parent)
{
    const StartupOf &startupOf = wiring.startupOf;
    CuvodeskServices &services = wiring.services;
    const SaleModules sale = SaleModulesOf(startupOf, QStringLiteral("Tavoli"));
    TDmVendita *dm = &sale.dm;
    TDmModificaTavolo *lock = &sale.numeri;
    // The station is named once per run: the flag sits in the services, so opening the view a
    // second time leaves the claims already made under that name alone. The till used is the one
    // in the settings at the first opening.
    if (!services.postazioneImpostata) {
        lock->SetPostazione(SettingsOf(startupOf).Cassa);
        services.postazioneImpostata = true;
    }
    const TVenditaComanda::Settings settings = SaleSettings(startupOf, *lock);
    auto *vista = new TDmVistaTavoli(&dm->database(), dm, lock);
    TDeskStartup *startup = startupOf();
    vista->SetCassa(settings.cassa);
    vista->SetOperatore(startup ? startup->currentUser().Login : QString());
    auto *form = new TWnVistaTavoli(*vista, *dm, settings, services.dialogs(), sale.sondeo,
        SaleDisplay(services, startup), parent);
    // The form works on this module by reference. As a child of the form it is deleted after the
    // form's own members and needs no other owner.
    vista->setParent(form);
    // The table's sale form closes its bills as the counter sale does, with the run's lookups.
    TDeskLookups *lookups = wiring.lookupsOf ? wiring.lookupsOf() : nullptr;
    // Run for a table's sale form before it is used. The start-up and lookups pointers are those
    // found when the view was opened; only the close is fetched on each run, and it is the shared
    // one.
    form->setPreparaVendita(
        [&services, startup, dm, lock, sondeo = sale.sondeo, lookups](TFRM_VENDITA &vendita) {
            if (lookups)
                vendita.setLookups(lookups);
            vendita.setChiusura(ChiusuraVendita(services, startup, *dm, *lock, sondeo));
        });
    SetSaleExport(services, startup, *dm, settings.cassa,
        [form](TFRM_VENDITA::Esportazione e) { form->setEsportazione(std::move(e)); });
    // F9: the reprint of the selected table's documents.
    form->setRistampa([&services, form, startup, lookups](int tavolo) {
        // The unique pointer ends the dialog with this call. With the view as its only owner, each
        // F9 would leave one more closed dialog, with its module and documents, in memory until
        // the view is closed.
        std::unique_ptr<desk::TWnRistampaComanda> ristampa(
            NuovaRistampa(services, startup, lookups, form));
        // The table has to be set before exec, which does not return until the dialog is closed.
        ristampa->setTavolo(tavolo);
        ristampa->exec();
    });
    SetVistaTavoliIni(*form, startup ? startup->settingsIni() : nullptr);
    return form;
}

static void RegisterVistaTavoliForm(const FormWiring &wiring)
{
    registerDeskForm(wiring, QStringLiteral("WnVistaTavoli"),
        [wiring](QWidget *parent) { return NuovaVistaTavoli(wiring, parent); });
}

// The receipt utility: driver errors reach the program's error dialog, the driver's
// warnings the event log.
static void RegisterUtyScontriniForm(const FormWiring &wiring)
{
    registerDeskForm(
        wiring, QStringLiteral("fmUtyScontrini"), [startupOf = wiring.startupOf](QWidget *parent) {
            TDeskStartup *startup = startupOf();
            Database *cuvo = startup ? startup->cuvoro() : nullptr;
            auto *form
                = new TfmUtyScontrini(cuvo, startup ? startup->settingsIni() : nullptr, parent);
            // A warning is written with the operator's answer. The result of the write is dropped
            // on purpose, so a log that cannot be written does not interrupt the work on the
            // receipts.
            form->RegistraWarning = [cuvo](const QString &message, int answer) {
                (void)TEventLog::WriteLog(cuvo, message, false, answer);
            };
            return form;
        });
}

// The deferred receipts and the reprint of documents: each form owns its documents,
// its module and the station's work tables.
using DeferredForm = std::function<QWidget *(Database &, desk::TDmPrintRicevutePark &,
    desk::DeskSaleDocuments &, IniFile &, TDeskPrompter &, QWidget *)>;

static void RegisterDeferredForm(
    const FormWiring &wiring, const QString &formName, DeferredForm make)
{
    registerDeskForm(wiring, formName,
        [startupOf = wiring.startupOf, &services = wiring.services, make = std::move(make)](
            QWidget *parent) -> QWidget * {
            // The order of building follows the use: work tables, documents, module, form. Each
            // later one refers to the earlier ones, and while they are held by unique pointers an
            // exception frees them in reverse order, leaving nothing behind.
            TDeskStartup *startup = startupOf();
            if (!startup || !startup->cuvoro() || !startup->settingsIni())
                throw OperationError(QStringLiteral("Ricevute e documenti: database non aperto"));
            Database &cuvo = *startup->cuvoro();
            IniFile &ini = *startup->settingsIni();
            // The station's own work tables: in its private folder, else its program folder.
            auto temp = std::make_unique<Database>(cuvo.session());
            temp->open(QLatin1String(Alias::Temp));
            // Must follow the opening and come before the module is built, since the module works
            // on these tables.
            createSchema(*temp, QLatin1String(Alias::Temp));
            auto docs = std::make_unique<desk::DeskSaleDocuments>(cuvo);
            const int cassa
                = ini.readInteger(QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1);
            auto dm = std::make_unique<desk::TDmPrintRicevutePark>(
                cuvo, *temp, *docs, cassa, startup->currentUser().Login);
            // The form is made while the unique pointers still own everything. They let go below,
            // once there is a form to take over; releasing earlier would lose the objects if make
            // threw.
            QWidget *form = make(cuvo, *dm, *docs, ini, services.dialogs(), parent);
            // Freed after the form's own members, in the reverse order of their use.
            dm.release()->setParent(form);
            // The order in which children are added is the order in which Qt deletes them: module,
            // then documents, then work tables. A further object belongs in this list ahead of
            // those it uses.
            docs.release()->setParent(form);
            temp.release()->setParent(form);
            return form;
        });
}

static void RegisterPrintRicevuteParkForm(const FormWiring &wiring)
{
    RegisterDeferredForm(wiring, QStringLiteral("WnPrintRicevutePark"),
        [](Database &cuvo, desk::TDmPrintRicevutePark &dm, desk::DeskSaleDocuments &docs,
            IniFile &ini, TDeskPrompter &prompter, QWidget *parent) -> QWidget * {
            return new desk::TWnPrintRicevutePark(cuvo, dm, docs, ini, prompter, nullptr, parent);
        });
}

static void RegisterRepDocumentiForm(const FormWiring &wiring)
{
    // Leaves the CUVORO parameter unnamed because this form reaches its data through the module
    // and the documents alone; the signature is common to both deferred forms.
    RegisterDeferredForm(wiring, QStringLiteral("FRM_REPDOCUMENTI"),
        [](Database &, desk::TDmPrintRicevutePark &dm, desk::DeskSaleDocuments &docs, IniFile &ini,
            TDeskPrompter &prompter, QWidget *parent) -> QWidget * {
            return new desk::TFRM_REPDOCUMENTI(dm, docs, ini, prompter, nullptr, parent);
        });
}

// "Ristampa documento": a printed document found again and printed on the documents
// printer of [Stampe documenti vendita], its totals on the pole display.
static void RegisterRistampaComandaForm(const FormWiring &wiring)
{
    registerDeskForm(wiring, QStringLiteral("WnRistampaComanda"),
        [startupOf = wiring.startupOf, lookupsOf = wiring.lookupsOf, &services = wiring.services](
            QWidget *parent) -> QWidget * {
            // The lookups are asked for at each opening since they do not exist before the login.
            // If there are none, null is passed and the reprint makes a set of its own when first
            // needed.
            return NuovaRistampa(services, startupOf(), lookupsOf ? lookupsOf() : nullptr, parent);
        });
}

static void RegisterSaleForms(const FormWiring &wiring)
{
    RegisterCounterSaleForm(wiring);
    RegisterVistaTavoliForm(wiring);
    RegisterUtyScontriniForm(wiring);
    RegisterPrintRicevuteParkForm(wiring);
    RegisterRepDocumentiForm(wiring);
    RegisterRistampaComandaForm(wiring);
}

// The archiving of history: the form owns its module and the test-bill database it moves.
static void RegisterArchivingForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("WnArchiviazione"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        // The start-up and its database are dereferenced below, so the form is refused here with a
        // message the operator can understand.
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
    // Shared by the two reports that need more than the database. It asks for the start-up at each
    // opening, so a database pointer is never kept from the time of registration.
    auto cuvoro = [startupOf] { return startupOf() ? startupOf()->cuvoro() : nullptr; };
    registerDeskForm(
        wiring, QStringLiteral("WnPrintRiepilogoVenduto"), [cuvoro, startupOf](QWidget *parent) {
            TDeskStartup *startup = startupOf();
            return new TWnPrintRiepilogoVenduto(
                cuvoro(), startup ? startup->settingsIni() : nullptr, parent);
        });
    registerDeskForm(
        wiring, QStringLiteral("WnRpListatoConti"), [cuvoro, startupOf](QWidget *parent) {
            return new TWnRpListatoConti(cuvoro(), SettingsOf(startupOf).SalvaSondeo, parent);
        });
    registerCuvoroForms(wiring,
        {
            {"WnRpArticoli", OverCuvoro<TWnRpArticoli>},
            {"WnRpListaBadge", OverCuvoro<TWnRpListaBadge>},
            // Cash-outs and cash differences: the register and its print.
            {"WnUscite", OverCuvoro<TWnUscite>},
            {"WnRpUscite", OverCuvoro<TWnRpUscite>},
            {"WnRpListatoCarteCredito", OverCuvoro<TWnRpListatoCarteCredito>},
            // The customer statement and the control listing.
            {"WnRpEstrattoConto", OverCuvoro<TWnRpEstrattoConto>},
            // The customer journal, trial or official.
            {"WnRpGiornale", OverCuvoro<TWnRpGiornale>},
            // The editor of closed-sale headers.
            {"FmModVendita", OverCuvoro<TFmModVendita>},
            // The credits settlement of customers buying on account.
            {"WnCrediti", OverCuvoro<TWnCrediti>},
        });
}

// The invoice database ([Database] DBName) of a form, kept while the form lives.
static std::shared_ptr<TReportDatabase> InvoiceDatabaseOf(const StartupOf &startupOf, QObject *form)
{
    // Each call makes a new TReportDatabase, so a form that needs it in several places should call
    // once and share the result.
    auto db = std::make_shared<TReportDatabase>(
        startupOf() ? startupOf()->cuvoro() : nullptr, SettingsOf(startupOf).DBName);
    // The slot does nothing; the connection exists to hold the shared pointer until the form is
    // destroyed. Several callers keep just the raw pointer from database(), and without this line
    // the temporary would be freed at the end of their statement, leaving the form with a dead
    // connection.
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
        const int gruppi = GruppiFatturaRicevute(startup);
        // A null module is passed on when the start-up has not made it, and the form is opened all
        // the same, so the form has to allow for null.
        auto *form = new TWnElaboraFatture(modules
                ? modules->module<TDmElaboraFatture>(QStringLiteral("TDmElaboraFatture"))
                : nullptr,
            gruppi, parent);
        // The run previews its provisional invoices in the invoice listing.
        auto invoiceDb = InvoiceDatabaseOf(startupOf, form);
        // The preview captures the form as a plain pointer, which holds because the form itself
        // keeps this function. The settings are read when the preview is asked for, so changes
        // made in the dialog are included.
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
    registerCuvoroForms(wiring, {{"FmVersamenti", OverCuvoro<TFmVersamenti>}});
    registerDeskForm(wiring, QStringLiteral("WnPrintFattBadge"), [startupOf](QWidget *parent) {
        Database *cuvoro = startupOf() ? startupOf()->cuvoro() : nullptr;
        auto *form = new TWnPrintFattBadge(cuvoro, parent);
        // The customer button: the single-choice search of customers.
        form->setCustomerSearch([cuvoro, form] { return SearchCustomer(cuvoro, 0, form); });
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnCaricaTicket"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        desk::TDmStartup *modules = ModulesOf(startupOf);
        IniFile *ini = startup ? startup->settingsIni() : nullptr;
        // Till 1 is used both when the key is missing and when there is no INI, as in the other
        // forms that read this key.
        const int cassa
            = ini ? ini->readInteger(QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1) : 1;
        return new TWnCaricaTicket(startup ? startup->cuvoro() : nullptr,
            modules ? modules->module<TDmModificaTavolo>(QStringLiteral("TDmModificaTavolo"))
                    : nullptr,
            ini, cassa, parent);
    });
    registerDeskForm(wiring, QStringLiteral("WnRpListatoFatture"), [startupOf](QWidget *parent) {
        // The second argument is true when the invoice database name equals ZARP in any letter
        // case: "zarp" gives true, "ZARP2" gives false. The comparison covers the whole name, not
        // a prefix.
        auto *form = new TWnRpListatoFatture(nullptr,
            SettingsOf(startupOf).DBName.compare(QLatin1String("ZARP"), Qt::CaseInsensitive) == 0,
            parent);
        // The raw connection is taken from a temporary shared pointer. It stays valid because
        // InvoiceDatabaseOf has tied the database to the form.
        form->setInvoiceDatabase(InvoiceDatabaseOf(startupOf, form)->database());
        return form;
    });
    registerDeskForm(wiring, QStringLiteral("WnRpRiBa"), [startupOf](QWidget *parent) {
        // The bank receipts of the invoices, where the runs wrote them.
        auto *form = new TWnRpRiBa(nullptr, parent);
        // The database is set only with an open start-up; otherwise the form keeps the null it was
        // constructed with.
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
    // The look is assembled from two sources: colour, frame and printer from the run's settings
    // through DeskReportLook, the logo from the INI. Without an INI the logo file keeps the value
    // a new TFattureLook has.
    const DeskReportLook settings = DeskReportLook::of(SettingsOf(startupOf));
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

// One maker for the three invoice print dialogs, which differ only by the name handed to
// CreatePrintFattureForm. The modules and the look are gathered at each opening, so a change of
// settings shows in the next dialog.
static QDialog *NewPrintFatture(const StartupOf &startupOf, const QString &name, QWidget *parent)
{
    desk::TDmStartup *modules = ModulesOf(startupOf);
    TDeskStartup *startup = startupOf();
    const int gruppi = GruppiFatturaRicevute(startup);
    // The customers' search of the badge/voucher and deposit invoices.
    const auto search = [startupOf](QDialog *form, int) {
        TDeskStartup *startup = startupOf();
        return SearchCustomer(startup ? startup->cuvoro() : nullptr, 0, form);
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
        // A new string for each pass, copied into the factory, so each of the three registrations
        // keeps its own name and not the last one of the loop.
        const QString form = QString::fromLatin1(name);
        registerDeskForm(wiring, form, [startupOf, form](QWidget *parent) {
            return NewPrintFatture(startupOf, form, parent);
        });
    }
    registerDeskForm(wiring, QStringLiteral("fmModFatture"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        const int gruppi = GruppiFatturaRicevute(startup);
        return CreateModFattureForm(
            startup ? startup->cuvoro() : nullptr, gruppi,
            [startupOf](QDialog *form, int current) {
                // The start-up is asked for again at each search, not taken from the factory
                // around it, so the search follows the database open at that time.
                TDeskStartup *startup = startupOf();
                return SearchCustomer(startup ? startup->cuvoro() : nullptr, current, form);
            },
            parent);
    });
}

// The articles, the set menus and the menu of the day, the variants.
static void RegisterArticleForms(const FormWiring &wiring)
{
    const StartupOf &startupOf = wiring.startupOf;
    registerDeskForm(wiring, QStringLiteral("FRM_ARTICOLI"), [startupOf](QWidget *parent) {
        QWidget *form = ArticleForms::Articoli(startupOf(), parent);
        // The maker returns a plain QWidget, so the type is tested before the hooks are attached.
        // If it is null or another form, the cast gives null and the widget is returned without
        // them.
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
        // The generator is bound at each opening. A form opened before the module exists gets an
        // empty one and has to be opened again to use it.
        auto *form = ArticleForms::Varianti(startupOf(), parent, VariantGenerator(startupOf));
        if (auto *varianti = qobject_cast<TWnVarianti *>(form))
            varianti->setExport(ExportHooksOf(ExportModule(startupOf)));
        return form;
    });
}

void RegisterCuvodeskForms(TMenuDispatch &forms, CuvodeskServices &services,
    const StartupOf &startupOf, const LookupsOf &lookupsOf)
{
    // This wiring ends with the function while the factories stay in the dispatch, so a factory
    // may keep copies of its members, or of the whole struct, but not a reference to it.
    const FormWiring wiring {forms, services, startupOf, lookupsOf};
    RegisterInvoicePrintForms(wiring);
    RegisterSaleForms(wiring);
    RegisterArchivingForms(wiring);
    registerDeskForm(wiring, QStringLiteral("WnPrintRiepIncassi"), [startupOf](QWidget *parent) {
        TDeskStartup *startup = startupOf();
        return new TWnPrintRiepIncassi(startup ? startup->cuvoro() : nullptr,
            startup ? startup->settingsIni() : nullptr, parent);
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
    RegisterCustomerAndAdminForms(wiring);
    // The lookup tables, the numerators and the article-message links.
    registerDeskForm(wiring, QStringLiteral("FRM_TABELL1"), [startupOf](QWidget *parent) {
        desk::TDmStartup *modules = ModulesOf(startupOf);
        Tabell1Modules tabell1;
        // With no modules the pointers stay as the struct was created. With modules, one that was
        // not made can still come back null, so the form has to test them one by one.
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
    registerCuvoroForms(wiring,
        {{"FmViewLog", OverCuvoro<TFmViewLog>}, {"FRM_TABELL2", OverCuvoro<TFRM_TABELL2>},
            {"WnArtMess", OverCuvoro<TWnArtMess>}});
    RegisterArticleForms(wiring);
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
        // The check made here decides whether the dialog gets an exporter at all. A module that
        // disappears later is met by the target, which throws an error for the operator.
        auto *form = new TWnExportDati(ExportModule(startupOf) ? target.get() : nullptr,
            SettingsOf(startupOf).ExportConfigured, parent);
        // An empty slot as the owner, as with the invoice databases: the dialog holds a plain
        // pointer, and the connection keeps the target until the dialog is destroyed.
        QObject::connect(form, &QObject::destroyed, [target] {});
        return form;
    });
    RegisterSalesReportForms(wiring);
}

// The window is built over a registry and a dispatch that are still empty. They are filled in the
// body because the factories need the services and the window to refer to. Since the closures
// capture this, the run must stay at one address for its whole life, and nothing may open a form
// before the constructor has ended.
CuvodeskRun::CuvodeskRun(Session &session, TDeskPrompter &prompter)
    : m_modules(std::make_unique<desk::TModuleRegistry>())
    , m_forms(std::make_unique<TMenuDispatch>())
    , m_window(std::make_unique<TFRM_STARTUP>(session, prompter, *m_modules, *m_forms))
    , m_services(std::make_unique<CuvodeskServices>())
{
    RegisterCuvodeskModules(*m_modules, *m_services);
    RegisterCuvodeskForms(
        *m_forms, *m_services, [this] { return m_window->startup(); },
        [this] { return m_lookups.get(); });
}

CuvodeskRun::~CuvodeskRun() = default;

// Starts the window and prepares for the login. On false the window has put the exit code in
// exitCode and the caller must not enter the event loop; on true the lookups are still missing
// until the operator logs in.
bool CuvodeskRun::start(int *exitCode)
{
    if (!m_window->start(exitCode))
        return false;
    // The lookup dialogs are created once the operator has logged in.
    QObject::connect(m_window->login(), &TFRM_LOGO::loggedIn, m_window.get(), [this] {
        // Needs the start-up's CUVORO database, which is why it waits for the login. A further
        // login signal replaces the set, and pointers to the old one are no longer valid.
        m_lookups
            = std::make_unique<TDeskLookups>(m_window->startup()->cuvoro(), &m_services->dialogs());
    });
    return true;
}

// Runs the program from the check for another instance to the end of the event loop and returns
// the exit code. The handlers are installed before the start, so that errors and requests to end
// that come up during it already reach the window.
int RunCuvodesk(PosApplication &app, const QStringList &arguments, IniMessageSink &iniMessages)
{
    static const QString kClass = QStringLiteral("TFRM_STARTUP");
    PrevInstance instance;
    // Comes before the dialogs, session and window are made, so a second start ends without
    // opening any database.
    if (!instance.continueStartup(arguments, kClass, 1964))
        return PrevInstance::ExitCodeRunning;

    QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
    // Between login and menu there can be a moment without a visible window, on which Qt would
    // otherwise end the loop. Ending is left to the explicit exit calls below.
    QApplication::setQuitOnLastWindowClosed(false);
    TDeskDialogs dialogs;
    // The engine session of the run: its databases live inside the start-up window.
    Session session;
    // The order of these locals is part of the design: they are destroyed in reverse, so the run
    // with its databases goes first, then the session they live in, then the dialogs that the
    // window asks through.
    CuvodeskRun run(session, dialogs);
    TFRM_STARTUP &startup = run.window();
    app.setErrorReporter([&startup](const QString &message) { startup.AppException(message); });
    // The class name is the same one given to continueStartup and used in the answer below; the
    // three must agree for a second instance to find this window.
    BusWindow bus(kClass, &startup);
    // A second instance brings forward whichever window is in use now.
    bus.addSendHandler([&instance, &startup](quint32 msg, qint64, qint64) -> std::optional<qint64> {
        // The menu is preferred, then the login, then the start-up window itself, so there is
        // always one to raise. It is worked out for each message, because the window in use
        // changes during the run.
        QWidget *front = startup.menu() ? static_cast<QWidget *>(startup.menu())
                                        : static_cast<QWidget *>(startup.login());
        return instance.answer(kClass, msg, RaiserOf(front ? front : &startup));
    });
    app.setTerminationHandler([] { QApplication::exit(0); });
    QObject::connect(
        &startup, &TFRM_STARTUP::terminateRequested, &app, [] { QApplication::exit(0); });

    // The start-up opens the settings INI first: a missing file is told here.
    QString settingsIni;
    ProgramIni().LocateBackOfficeIni(settingsIni, &iniMessages);
    int exitCode = 0;
    if (!run.start(&exitCode))
        return exitCode;
    // Does not return until one of the exit calls above, or another one, ends the loop.
    const int code = QApplication::exec();
    app.setTerminationHandler({});
    // The reporter refers to a window that is destroyed with the local run at the return, while
    // the application object lives on in the caller, so it is taken back once the loop has ended.
    app.setErrorReporter({});
    return code;
}
