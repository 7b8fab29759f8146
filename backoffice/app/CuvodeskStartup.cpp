#include "CuvodeskStartup.h"

#include "ArticleForms.h"
#include "BusWindow.h"
#include "DeskLookups.h"
#include "IniFile.h"
#include "PosApplication.h"
#include "PrevInstance.h"
#include "TDeskDialogs.h"
#include "TDeskStartup.h"
#include "TDmAggiornaVarianti.h"
#include "TDmExportTable.h"
#include "TDmModificaTavolo.h"
#include "TDmStartup.h"
#include "TDmUtilsBDE.h"
#include "TFRM_CLIENTI.h"
#include "TFRM_FORNITORI.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_PARGENE.h"
#include "TFRM_PASSWORD.h"
#include "TFRM_PROFILI.h"
#include "TFRM_STARTUP.h"
#include "TFRM_TABELL1.h"
#include "TFRM_TABELL2.h"
#include "TFmViewLog.h"
#include "TGlobalSettings.h"
#include "TMenuRights.h"
#include "TWaitingExportProgress.h"
#include "TWnAbout.h"
#include "TWnArtMess.h"

void RegisterCuvodeskModules()
{
    desk::TDmStartup::registerModule(
        QStringLiteral("TDmModificaTavolo"), [](const desk::TStartupContext &c, QObject *owner) {
            return new TDmModificaTavolo(c.cuvoro, owner);
        });
    desk::TDmStartup::registerModule(
        QStringLiteral("TDmUtilsBDE"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw std::runtime_error("TDmUtilsBDE: nessun prompter per i messaggi");
            return new TDmUtilsBDE(*c.prompter, owner);
        });
    desk::TDmStartup::registerModule(
        QStringLiteral("TDmExportTable"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw std::runtime_error("TDmExportTable: nessun prompter per i messaggi");
            auto *module = new TDmExportTable(c.cuvoro, *c.prompter, nullptr, owner);
            static TWaitingExportProgress progress;
            module->setProgress(&progress);
            return module;
        });
    desk::TDmStartup::registerModule(
        QStringLiteral("TDmAggiornaVarianti"), [](const desk::TStartupContext &c, QObject *owner) {
            if (!c.prompter)
                throw std::runtime_error("TDmAggiornaVarianti: nessun prompter per i messaggi");
            return new TDmAggiornaVarianti(c.cuvoro, c.touch, *c.prompter, nullptr, owner);
        });
}

// Customers, suppliers, users and profiles, password, general parameters.
static void RegisterCustomerAndAdminForms()
{
    TMenuDispatch::registerForm(QStringLiteral("FRM_CLIENTI"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        TFRM_CLIENTI::Settings settings;
        if (startup && startup->settingsIni())
            settings.cassa = startup->settingsIni()->readInteger(
                QStringLiteral("Vendita"), QStringLiteral("Cassa"), 1);
        settings.gestionePunti = GlobalSettings().GestionePunti;
        settings.defaultPuntiPerEuro = GlobalSettings().DefaultPuntiPerEuro;
        return new TFRM_CLIENTI(startup ? startup->cuvoro() : nullptr, settings, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_FORNITORI"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        return new TFRM_FORNITORI(startup ? startup->cuvoro() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_PROFILI"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        return new TFRM_PROFILI(startup ? startup->rrConfig() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_PASSWORD"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        return new TFRM_PASSWORD(startup ? startup->rrConfig() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_PARGENE"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        return new TFRM_PARGENE(startup ? startup->cuvoro() : nullptr, parent);
    });
}

void RegisterCuvodeskForms()
{
    // Each later form is added here as it is built; the menu offers only these.
    TMenuDispatch::registerForm(
        QStringLiteral("WnAbout"), [](QWidget *parent) { return new TWnAbout(parent); });
    TMenuDispatch::registerForm(QStringLiteral("FmViewLog"), [](QWidget *parent) {
        TDeskStartup *startup = DeskStartup();
        return new TFmViewLog(startup ? startup->cuvoro() : nullptr, parent);
    });
    RegisterCustomerAndAdminForms();
    // The lookup tables, the numerators and the article-message links.
    TMenuDispatch::registerForm(QStringLiteral("FRM_TABELL1"), [](QWidget *parent) {
        return new TFRM_TABELL1(DeskStartup() ? DeskStartup()->cuvoro() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_TABELL2"), [](QWidget *parent) {
        return new TFRM_TABELL2(DeskStartup() ? DeskStartup()->cuvoro() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("WnArtMess"), [](QWidget *parent) {
        return new TWnArtMess(DeskStartup() ? DeskStartup()->cuvoro() : nullptr, parent);
    });
    TMenuDispatch::registerForm(QStringLiteral("FRM_ARTICOLI"), ArticleForms::Articoli);
    TMenuDispatch::registerForm(QStringLiteral("FRM_GESTMENU"), ArticleForms::GestMenu);
    TMenuDispatch::registerForm(QStringLiteral("WnMenuGiorno"), ArticleForms::MenuGiorno);
    TMenuDispatch::registerForm(QStringLiteral("WnStruMenu"), ArticleForms::StruMenu);
    TMenuDispatch::registerForm(QStringLiteral("WnRpMenuGiorno"), ArticleForms::RpMenuGiorno);
    TMenuDispatch::registerForm(QStringLiteral("WnVarianti"), ArticleForms::Varianti);
}

int RunCuvodesk(PosApplication &app, const QStringList &arguments)
{
    static const QString kClass = QStringLiteral("TFRM_STARTUP");
    PrevInstance instance;
    if (!instance.continueStartup(arguments, kClass, 1964))
        return PrevInstance::ExitCodeRunning;

    QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
    QApplication::setQuitOnLastWindowClosed(false);
    TDeskDialogs dialogs;
    RegisterCuvodeskModules();
    RegisterCuvodeskForms();

    TFRM_STARTUP startup(dialogs);
    app.setErrorReporter([&startup](const QString &message) { startup.AppException(message); });
    BusWindow bus(kClass, &startup);
    // A second instance brings forward whichever window is in use now.
    bus.addSendHandler([&instance, &startup](quint32 msg, qint64, qint64) -> std::optional<qint64> {
        QWidget *front = startup.menu() ? static_cast<QWidget *>(startup.menu())
                                        : static_cast<QWidget *>(startup.login());
        return instance.answer(kClass, msg, front ? front : &startup);
    });
    app.setTerminationHandler([] { QApplication::exit(0); });
    QObject::connect(
        &startup, &TFRM_STARTUP::terminateRequested, &app, [] { QApplication::exit(0); });

    int exitCode = 0;
    if (!startup.start(&exitCode))
        return exitCode;
    // The lookup dialogs are created once the operator has logged in.
    QObject::connect(startup.login(), &TFRM_LOGO::loggedIn, &startup,
        [&startup] { CreateDeskLookups(startup.startup()->cuvoro()); });
    const int code = QApplication::exec();
    FreeDeskLookups();
    app.setTerminationHandler({});
    app.setErrorReporter({});
    return code;
}
