/*
 * Wraps libzip's C handles so that each of the three public functions opens the archive, does its
 * work and releases the handle before it returns or throws. Writing registers the folder's files
 * as sources and leaves the real work to zip_close(); reading opens the archive read-only and
 * discards the handle, since there is nothing to write back. On failure the order is fixed: take
 * libzip's error text, release the handle, then throw through throwFailure.
 */
#include "ZipArchive.h"

#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <zip.h>

namespace {

// For a failed zip_open(), which leaves only a code and no archive to ask. The text is copied into
// a QString before zip_error_fini() releases the memory it may lie in.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The error belongs to the archive, so this must be called before zip_discard() frees it.
QString archiveErrorText(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
}

zip_t *openForReading(const char *operation, const QString &zipFile)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code);
    // Callers use the returned pointer unchecked, so this branch has to end in an exception.
    if (!archive)
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String(operation),
            QStringLiteral("archivio %1: %2").arg(zipFile, zipErrorText(code)));
    return archive;
}

} // namespace

namespace ZipArchive {

void zipFolderFiles(const QString &folder, const QString &zipFile)
{
    const QDir dir(folder);
    // Without this check a missing folder would list no files and come out as an empty archive.
    if (!dir.exists())
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String("zipFolderFiles"),
            QStringLiteral("archivio %1: %2")
                .arg(zipFile, QStringLiteral("cartella %1 inesistente").arg(folder)));
    int code = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String("zipFolderFiles"),
            QStringLiteral("archivio %1: %2").arg(zipFile, zipErrorText(code)));
    const QFileInfoList files
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        // Offset 0 and length -1 take the whole file. Only the source is set up here; its bytes
        // are read by zip_close().
        zip_source_t *source = zip_source_file(
            archive, QFile::encodeName(file.absoluteFilePath()).constData(), 0, -1);
        if (!source
            || zip_file_add(archive, file.fileName().toUtf8().constData(), source,
                   ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                < 0) {
            // Taken first, because freeing the archive below also frees the error.
            const QString why = archiveErrorText(archive);
            // The archive owns a source only once zip_file_add() has succeeded; after a failed add
            // it still has to be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throwFailure(QStringLiteral("ZipArchive"), QLatin1String("zipFolderFiles"),
                QStringLiteral("archivio %1: %2")
                    .arg(zipFile, QStringLiteral("%1: %2").arg(file.fileName(), why)));
        }
    }
    // The files are read here; libzip renames its temporary file into place only
    // when everything was written.
    if (zip_close(archive) < 0) {
        const QString why = archiveErrorText(archive);
        // A failed zip_close() leaves the archive open, so the handle still has to be released.
        zip_discard(archive);
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String("zipFolderFiles"),
            QStringLiteral("archivio %1: %2").arg(zipFile, why));
    }
    // libzip writes nothing for an archive without entries.
    if (files.isEmpty() && !QFileInfo::exists(zipFile)) {
        QFile empty(zipFile);
        // The four bytes given are followed by 18 zeros, as the language fills the rest of the
        // array.
        static const char endOfCentralDirectory[22] = {'P', 'K', 5, 6};
        if (!empty.open(QIODevice::WriteOnly)
            || empty.write(endOfCentralDirectory, sizeof endOfCentralDirectory)
                != sizeof endOfCentralDirectory)
            throwFailure(QStringLiteral("ZipArchive"), QLatin1String("zipFolderFiles"),
                QStringLiteral("archivio %1: %2").arg(zipFile, empty.errorString()));
    }
}

QStringList entryNames(const QString &zipFile)
{
    zip_t *archive = openForReading("entryNames", zipFile);
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_discard(archive);
    return names;
}

QByteArray readEntry(const QString &zipFile, const QString &name)
{
    zip_t *archive = openForReading("readEntry", zipFile);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_file_t *file = nullptr;
    // The size is asked for first, as it sets the length of the buffer; a name that is not found
    // leaves file null and shares the error path below.
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0)
        file = zip_fopen(archive, name.toUtf8().constData(), 0);
    if (!file) {
        const QString why = archiveErrorText(archive);
        zip_discard(archive);
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String("readEntry"),
            QStringLiteral("archivio %1: %2")
                .arg(zipFile, QStringLiteral("%1: %2").arg(name, why)));
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    zip_discard(archive);
    // Fewer bytes than announced, or -1 for a read error, is a failure: the uninitialized rest of
    // the buffer must not reach the caller. An empty entry reads 0 of 0 bytes and passes.
    if (read != static_cast<zip_int64_t>(stat.size))
        throwFailure(QStringLiteral("ZipArchive"), QLatin1String("readEntry"),
            QStringLiteral("archivio %1: %2")
                .arg(zipFile, QStringLiteral("%1: lettura incompleta").arg(name)));
    return bytes;
}

} // namespace ZipArchive
