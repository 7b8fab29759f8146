/*
 * Keeps the program's folder and name for the whole process and finds files whatever the letter
 * case of their names. init or setPath fixes the folder; without them, path() works it out at its
 * first call and keeps it. setPath and findPath turn backslashes into '/' before they use a path.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString g_folder;
QString g_programName;

QString stripTrailingSlash(QString folder)
{
    // The size check keeps the root folder "/" from becoming empty.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
} // namespace

namespace ProgramFolder {

void init(const QStringList &arguments, const QString &programName)
{
    g_programName = programName;
    const qsizetype at = arguments.indexOf(QStringLiteral("--dir"));
    // A "--dir" that comes last, with no folder after it, is ignored.
    if (at >= 0 && at + 1 < arguments.size())
        setPath(arguments.at(at + 1));
    else if (QCoreApplication::instance())
        setPath(QCoreApplication::applicationDirPath());
    else
        setPath(QDir::currentPath());
}

void setPath(const QString &folder)
{
    g_folder = stripTrailingSlash(QDir(nativePath(folder)).absolutePath());
}

void setProgramName(const QString &name)
{
    g_programName = name;
}

QString path()
{
    if (g_folder.isEmpty())
        setPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                             : QDir::currentPath());
    return g_folder;
}

QString pathWithSlash()
{
    const QString p = path();
    // Only the root already ends in '/', and must not become "//".
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

QString programName()
{
    // This fallback is not stored, so a name set later still takes effect.
    if (g_programName.isEmpty() && QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return g_programName;
}

QString programFile()
{
    return pathWithSlash() + programName();
}

QString findFile(const QString &folder, const QString &name)
{
    const QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    QDir dir(dirPath);
    const QString exact = dir.filePath(name);
    // The exact spelling wins where several files differ only in case; otherwise the first match
    // in the folder's listing is taken.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

bool fileExists(const QString &folder, const QString &name)
{
    return QFileInfo(findFile(folder, name)).isFile();
}

QString findPath(const QString &path)
{
    const QString native = nativePath(path);
    const QFileInfo info(native);
    if (info.exists() || native.isEmpty())
        return native;
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    // findFile looks in "." here, and the "./" it puts in front is removed so that a bare name
    // comes back bare.
    if (slash < 0)
        return findFile(QString(), native).remove(QRegularExpression(QStringLiteral("^\\./")));
    // For "/X.INI" the folder must be "/"; an empty one would mean the current folder.
    return findFile(native.left(slash == 0 ? 1 : slash), native.mid(slash + 1));
}

QString nativePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace ProgramFolder
