#pragma once

#include <QString>
#include <QStringList>

// The programs running on this PC, by executable name: the stand-in for looking a
// program's main window up by its title. Processes of every user are seen; this
// process and processes that have ended (zombies) are not.
namespace RunningProcesses {

// True when a process runs whose executable is named so (letter case ignored).
bool isRunning(const QString &executableName);

// The executable names of the running processes, as the system reports them.
QStringList names();

} // namespace RunningProcesses
