#pragma once

#include <QStringList>

class PosApplication;

// Registers the data modules that exist with the start-up, and the forms that exist
// with the main menu's dispatch table (a form not registered is not offered).
void RegisterCuvodeskModules();
void RegisterCuvodeskForms();

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
// Errors that reach the event loop go to the start-up window's "Errore" dialog and M_LOG.
int RunCuvodesk(PosApplication &app, const QStringList &arguments);
