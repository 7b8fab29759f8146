#pragma once

#include <QStringList>

class CuvodeskApplication;

// Registers the data modules that exist with the start-up, and the forms that exist
// with the main menu's dispatch table (a form not registered is not offered).
void RegisterCuvodeskModules();
void RegisterCuvodeskForms();

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
int RunCuvodesk(CuvodeskApplication &app, const QStringList &arguments);
