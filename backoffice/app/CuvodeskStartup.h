#pragma once

#include <QStringList>
#include <functional>

class IniMessageSink;
class PosApplication;
class TDeskStartup;

// The run's start-up (its databases, modules, settings and operator), asked for when a
// form opens; nullptr before the start-up exists.
using StartupOf = std::function<TDeskStartup *()>;

// Registers the data modules that exist with the start-up, and the forms that exist
// with the main menu's dispatch table (a form not registered is not offered); the forms
// are created over the start-up that startupOf gives.
void RegisterCuvodeskModules();
void RegisterCuvodeskForms(const StartupOf &startupOf);

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
// Errors that reach the event loop go to the start-up window's "Errore" dialog and M_LOG; a
// missing settings INI is told to iniMessages.
int RunCuvodesk(PosApplication &app, const QStringList &arguments, IniMessageSink &iniMessages);
