#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// ZIP archives through libzip: the archiver of the maintenance program's backups.
// Failures throw OperationError with an Italian message naming the operation
// and libzip's reason; an archive that could not be finished is not left behind
// (libzip writes a temporary file and renames it only when complete).
namespace ZipArchive {

// Puts every file of the folder (not its subfolders) into a new archive, which
// replaces an existing file of that name. A folder without files gives an empty
// archive.
void zipFolderFiles(const QString &folder, const QString &zipFile);

// Names of the archive's entries, in archive order.
QStringList entryNames(const QString &zipFile);
// The uncompressed bytes of one entry.
QByteArray readEntry(const QString &zipFile, const QString &name);

} // namespace ZipArchive
