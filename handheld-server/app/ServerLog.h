#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The handheld server's log files beside the program: the program folder, the
// application title and a suffix (GorvikMonitor.Log, GorvikStringhe.log, ...).
// Lines are appended (the file is created when missing) in Windows-1252 with CR LF
// line ends, as the venue's other tools read them.
namespace ServerLog {

QString path(const QString &suffix);
// Appends the lines; false when the file cannot be written.
bool append(const QString &suffix, const QStringList &lines);

// Date and time as the logs write them: dd/mm/yyyy and hh:mm:ss.
QString dateText(const QDateTime &when);
QString timeText(const QDateTime &when);

} // namespace ServerLog
