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

// The names one process goes by: the kernel's (at most 15 characters) and the file name
// of its first argument (the full name, also when it was started by a link); none for a
// process that ended (gone, or a zombie).
QStringList namesOf(qint64 pid);

} // namespace RunningProcesses
