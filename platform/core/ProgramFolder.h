#pragma once

#include <QString>
#include <QStringList>

// The program's folder: where a program finds its INI files, logs, templates and
// dbengine.ini. It is the executable's folder unless `--dir FOLDER` names another,
// so that an installation keeps one settings folder and tests run from a temporary one.
namespace ProgramFolder {

// Reads `--dir FOLDER` from the arguments (else the executable's folder) and the
// program's name, the documented spelling of its executable ("Gorvik", "Tessarino").
void init(const QStringList &arguments, const QString &programName);

void setPath(const QString &folder);
void setProgramName(const QString &name);

// The folder without a trailing separator.
QString path();
// The folder with its trailing '/' ("the folder with its trailing backslash").
QString pathWithSlash();
// The program's name as documented, e.g. "Gorvik".
QString programName();
// The program's full file name: the folder, '/', the program's name (no extension).
QString programFile();

// Looks a documented file up in a folder without regard to letter case.
// Returns the path of the existing file, or folder/name with the documented
// spelling when there is none (the name a new file gets).
QString findFile(const QString &folder, const QString &name);
// True when findFile() finds an existing file.
bool fileExists(const QString &folder, const QString &name);
// findFile() on a full path: the folder part as given, the file name without case.
QString findPath(const QString &path);

// Turns a path read from an INI value, an exchange file or a table into a native
// one: every backslash counts as a separator.
QString nativePath(const QString &path);

} // namespace ProgramFolder
