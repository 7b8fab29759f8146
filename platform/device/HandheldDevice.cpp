/*
 * Reaches a handheld's files and registry values through the folder where its storage is mounted.
 * localPath() finds the real spelling of a device path one part at a time, and both copies rely on
 * it before they read or write. A copy holds the whole file in memory between its read and its
 * write. The registry calls check the connection and open the key/value file anew each time, so
 * the object keeps nothing but the mount folder.
 */
#include "HandheldDevice.h"

#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

// Empty parts are skipped, so separators at either end or doubled do not count:
// "\Programmi\Cuvomat\Data\" gives Programmi, Cuvomat, Data.
QStringList parts(const QString &devicePath)
{
    return ProgramFolder::nativePath(devicePath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// A file of a copy read whole; a failure names the operation of the copy.
QByteArray readWhole(const QString &path, const QString &operation)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throwFailure(QStringLiteral("HandheldDevice"), operation,
            QStringLiteral("%1: %2").arg(path, in.errorString()));
    const QByteArray bytes = in.readAll();
    // readAll() returns whatever it got before a failure, so only error() tells a file cut short
    // from a complete one.
    if (in.error() != QFileDevice::NoError)
        throwFailure(QStringLiteral("HandheldDevice"), operation,
            QStringLiteral("%1: %2").arg(path, in.errorString()));
    return bytes;
}

// The copy written whole or not at all.
void writeWhole(const QString &path, const QByteArray &bytes, const QString &operation)
{
    QSaveFile out(path);
    // The order matters: commit() is reached only after every byte was accepted. If an earlier
    // step fails, QSaveFile discards its temporary file and the old target stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throwFailure(QStringLiteral("HandheldDevice"), operation,
            QStringLiteral("%1: %2").arg(path, out.errorString()));
}

} // namespace

HandheldDevice::HandheldDevice(const QString &mountFolder)
    : m_root(QDir::cleanPath(ProgramFolder::nativePath(mountFolder)))
{
}

bool HandheldDevice::isConnected() const
{
    const QFileInfo info(m_root);
    // An empty path given to QDir means the current folder, so an empty root must not count as a
    // handheld.
    return !m_root.isEmpty() && info.isDir() && info.isReadable() && QDir(m_root).isReadable();
}

QString HandheldDevice::localPath(const QString &devicePath) const
{
    if (!isConnected())
        return {};
    QString current = m_root;
    for (const QString &part : parts(devicePath)) {
        // A ".." could lead out of the mount folder, so such a path is treated as one that does
        // not exist.
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        const QDir dir(current);
        QString found;
        // The exact spelling goes first: it saves listing the folder, and where names differing
        // only in case can exist side by side it picks the one asked for.
        if (QFileInfo::exists(dir.filePath(part))) {
            found = part;
        } else {
            // Hidden and system entries are not listed by default, and without them such a file
            // would seem to be missing.
            const QStringList entries = dir.entryList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        // One part without a match ends the search, the last one included, so a file that is still
        // to be created gives an empty path.
        if (found.isEmpty())
            return {};
        current = dir.filePath(found);
    }
    // A path without parts, such as "\", never enters the loop and gives the mount folder itself.
    return current;
}

void HandheldDevice::copyFromDevice(const QString &devicePath, const QString &localFile) const
{
    const QString source = localPath(devicePath);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throwFailure(QStringLiteral("HandheldDevice"), QStringLiteral("copyFromDevice"),
            QStringLiteral("file %1 non trovato sul palmare (%2)").arg(devicePath, m_root));
    const QString operation = QStringLiteral("copyFromDevice");
    // The source is read completely before the target is opened, so a failed read leaves localFile
    // as it was.
    writeWhole(localFile, readWhole(source, operation), operation);
}

void HandheldDevice::copyToDevice(const QString &localFile, const QString &deviceFolder) const
{
    const QString folder = localPath(deviceFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throwFailure(QStringLiteral("HandheldDevice"), QStringLiteral("copyToDevice"),
            QStringLiteral("cartella %1 non trovata sul palmare (%2)").arg(deviceFolder, m_root));
    const QString operation = QStringLiteral("copyToDevice");
    const QByteArray bytes = readWhole(localFile, operation);
    const QString name = QFileInfo(localFile).fileName();
    // The handheld's own spelling of a file that is there already.
    QString target = localPath(deviceFolder + QLatin1Char('/') + name);
    // Sending Articoli.db over an existing ARTICOLI.DB replaces that file, where a second spelling
    // could end up beside it. Only a new file takes the local name.
    if (target.isEmpty())
        target = QDir(folder).filePath(name);
    writeWhole(target, bytes, operation);
}

QString HandheldDevice::registryFile() const
{
    return ProgramFolder::findFile(m_root, registryFileName());
}

QString HandheldDevice::sectionOf(const QString &key)
{
    // Brings a key to one form without outer separators: "\Ident" and "Ident\" both name the
    // section Ident, and deeper keys keep single backslashes between their parts.
    return parts(key).join(QLatin1Char('\\'));
}

// Nothing stays open after this call, so true says only that the handheld could be reached at that
// moment.
bool HandheldDevice::connectRegistry() const
{
    return isConnected();
}

std::optional<QString> HandheldDevice::registryString(const QString &key, const QString &name) const
{
    if (!isConnected())
        return std::nullopt;
    const IniFile ini(registryFile());
    // Asked separately because readString() gives an empty text for a missing value, which alone
    // would not show that the key is missing too.
    if (!ini.sectionExists(sectionOf(key)))
        return std::nullopt;
    return ini.readString(sectionOf(key), name);
}

void HandheldDevice::writeRegistryString(
    const QString &key, const QString &name, const QString &value)
{
    // Checked at each write, since the handheld can be taken away between two calls. Unlike a
    // read, which returns nullopt, a write that cannot be made throws.
    if (!isConnected())
        throwFailure(QStringLiteral("HandheldDevice"), QStringLiteral("writeRegistryString"),
            QStringLiteral("palmare non raggiungibile (%1)").arg(m_root));
    IniFile(registryFile()).writeString(sectionOf(key), name, value);
}
