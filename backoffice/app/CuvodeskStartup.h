#pragma once

#include <QStringList>

class CuvodeskApplication;

// Registers the data modules and forms that exist with the start-up and the menu.
void RegisterCuvodeskModules();

// The back office from the single-instance check to the end of the run; the exit code
// (2 when another instance was brought to the front).
int RunCuvodesk(CuvodeskApplication &app, const QStringList &arguments);
