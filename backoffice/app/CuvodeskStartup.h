#pragma once

#include <QStringList>
#include <functional>

class IniMessageSink;
class PosApplication;
class TDeskLookups;
class TDeskStartup;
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
void RegisterCuvodeskModules(desk::TModuleRegistry &modules);
void RegisterCuvodeskForms(
    TMenuDispatch &forms, const StartupOf &startupOf, const LookupsOf &lookupsOf);

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
// Errors that reach the event loop go to the start-up window's "Errore" dialog and M_LOG; a
// missing settings INI is told to iniMessages.
int RunCuvodesk(PosApplication &app, const QStringList &arguments, IniMessageSink &iniMessages);
