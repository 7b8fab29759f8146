#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class CuvodeskServices;
class IniMessageSink;
class PosApplication;
class Session;
class TDeskLookups;
class TDeskPrompter;
class TDeskStartup;
class TFRM_STARTUP;
class TMenuDispatch;
namespace desk {
class TModuleRegistry;
}

// The run's start-up (its databases, modules, settings and operator), asked for when a
// form opens; nullptr before the start-up exists.
using StartupOf = std::function<TDeskStartup *()>;
// The run's lookup dialogs, asked for when a form opens; nullptr before the login (the
// forms then make their own when they need them).
using LookupsOf = std::function<TDeskLookups *()>;

// Registers the data modules that exist in the start-up's registry, and the forms that
// exist in the main menu's dispatch table (a form not registered is not offered); the
// forms are created over the start-up that startupOf gives and the lookups of lookupsOf.
// Both use the run's services, which outlive every module and form they make.
void RegisterCuvodeskModules(desk::TModuleRegistry &modules, CuvodeskServices &services);
void RegisterCuvodeskForms(TMenuDispatch &forms, CuvodeskServices &services,
    const StartupOf &startupOf, const LookupsOf &lookupsOf);

// One run of the back office over session: the data modules' factories, the menu's forms,
// the start-up window with the data modules it makes, and the run's services; the lookup
// dialogs once the operator has logged in. Torn down in the reverse order, so the services
// go before the data modules and the databases they work on.
class CuvodeskRun {
public:
    // prompter: the start-up's questions and messages; it outlives the run.
    CuvodeskRun(Session &session, TDeskPrompter &prompter);
    ~CuvodeskRun();
    CuvodeskRun(const CuvodeskRun &) = delete;
    CuvodeskRun &operator=(const CuvodeskRun &) = delete;

    // The start-up up to the login (TFRM_STARTUP::start).
    bool start(int *exitCode);
    TFRM_STARTUP &window() const { return *m_window; }
    const TMenuDispatch &forms() const { return *m_forms; }

private:
    std::unique_ptr<desk::TModuleRegistry> m_modules;
    std::unique_ptr<TMenuDispatch> m_forms;
    std::unique_ptr<TFRM_STARTUP> m_window;
    std::unique_ptr<CuvodeskServices> m_services;
    std::unique_ptr<TDeskLookups> m_lookups;
};

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
// Errors that reach the event loop go to the start-up window's "Errore" dialog and M_LOG; a
// missing settings INI is told to iniMessages.
int RunCuvodesk(PosApplication &app, const QStringList &arguments, IniMessageSink &iniMessages);
