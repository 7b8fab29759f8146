/*
 * Gives each database failure the exception type and the text it reaches the caller with. A SQLite
 * result code goes through sqliteFileFault to a file fault, which archiveFileMessage turns into
 * the Italian text the user reads. On the way up, throwOperationError puts the class and operation
 * in front of a caught error but throws the same type again, so that catch clauses further out
 * still match. Destructors go the other way: closeInDestructor logs the failure and lets it end
 * there.
 */
#include "DbError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

DbError::DbError(const QString &message, const QString &nativeCode)
    : OperationError(message)
    , m_nativeCode(nativeCode)
{
}

ArchiveFileError::ArchiveFileError(Fault fault, const QString &message, const QString &nativeCode)
    : DbError(message, nativeCode)
    , m_fault(fault)
{
}

std::optional<ArchiveFileError::Fault> sqliteFileFault(const QString &nativeCode)
{
    bool ok = false;
    const int code = nativeCode.trimmed().toInt(&ok);
    // Empty text and a SQLSTATE with letters, such as 42P01, fail the conversion and name no
    // fault. An all-digit SQLSTATE would pass it, so the caller must hand over codes that come
    // from SQLite.
    if (!ok || code <= 0)
        return std::nullopt;
    // The primary code is the low byte of an extended one.
    switch (code & 0xFF) {
    // Masking lets the extended codes share these cases: 1032 is 4 * 256 + 8, and its low byte 8
    // is SQLITE_READONLY.
    case SQLITE_READONLY:
        return ArchiveFileError::Fault::ReadOnly;
    case SQLITE_CANTOPEN:
        return ArchiveFileError::Fault::CannotOpen;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ArchiveFileError::Fault::Damaged;
    case SQLITE_FULL:
        return ArchiveFileError::Fault::DiskFull;
    // Busy, locked and constraint results end here: 2067 masks to 19, SQLITE_CONSTRAINT, which
    // says nothing about the state of the file.
    default:
        return std::nullopt;
    }
}

QString archiveFileMessage(ArchiveFileError::Fault fault, const QString &alias,
    const QString &filePath, const QString &engineText)
{
    const QFileInfo file(filePath);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    QString text;
    switch (fault) {
    case ArchiveFileError::Fault::ReadOnly:
    case ArchiveFileError::Fault::CannotOpen: {
        // Which of the two, as far as this program can see.
        QString why;
        // The tests run from the folder down to the file, because a missing folder makes the file
        // missing too and would otherwise be reported as the lesser cause. A missing file is named
        // for CannotOpen alone; under ReadOnly it falls through to the permission tests. The last
        // branch covers a file that looks usable from here although the engine refused it.
        if (!QFileInfo(file.absolutePath()).isDir())
            why = QStringLiteral("la cartella %1 non esiste").arg(folder);
        else if (!file.exists() && fault == ArchiveFileError::Fault::CannotOpen)
            why = QStringLiteral("il file %1 non esiste").arg(name);
        else if (!QFileInfo(file.absolutePath()).isWritable())
            why = QStringLiteral("la cartella %1 è in sola lettura").arg(folder);
        else if (file.exists() && !file.isWritable())
            why = QStringLiteral("il file %1 è in sola lettura").arg(name);
        else
            why = QStringLiteral("il file %1 o la sua cartella non sono accessibili in scrittura")
                      .arg(name);
        // The three texts go into one arg() call, which replaces them in a single pass: a path
        // containing "%2" is not taken for a placeholder.
        text = QStringLiteral("L'archivio %1 non può essere %2: %3.\n\rIl programma deve poter "
                              "leggere e scrivere il file e creare file nella sua cartella: "
                              "controllare i permessi.")
                   .arg(alias,
                       fault == ArchiveFileError::Fault::ReadOnly ? QStringLiteral("scritto")
                                                                  : QStringLiteral("aperto"),
                       why);
        break;
    }
    // For a file in /pos/data the folder shown is /pos/Salvataggio, since cleanPath folds the
    // "..". It is text for the message; its existence is not checked.
    case ArchiveFileError::Fault::Damaged: {
        // The maintenance keeps its copies beside the data folders.
        const QString backups = QDir::toNativeSeparators(
            QDir::cleanPath(file.absolutePath() + QStringLiteral("/../Salvataggio")));
        text = QStringLiteral("L'archivio %1 è danneggiato: il file %2 non si può leggere.\n\r"
                              "Va ripristinato dall'ultima copia di sicurezza (la manutenzione le "
                              "conserva in %3): il programma non tenta di ripararlo.")
                   .arg(alias, name, backups);
        break;
    }
    case ArchiveFileError::Fault::DiskFull:
        text = QStringLiteral("L'archivio %1 non può essere scritto: il disco che contiene il file "
                              "%2 è pieno.\n\rLiberare spazio sul disco e ripetere l'operazione.")
                   .arg(alias, name);
        break;
    }
    if (!engineText.trimmed().isEmpty())
        text += QStringLiteral("\n\rDettaglio: ") + engineText.trimmed();
    return text;
}

void throwOperationError(const QString &className, const QString &operation, const QString &text,
    const std::exception &cause)
{
    const QString message = operationMessage(className, operation, text, cause);
    // The special types are tested before the plain DbError at the end, which would match them
    // all. A new subclass of DbError needs its own branch here, or it comes out as a plain DbError
    // and its handlers no longer catch it.
    if (const auto *db = dynamic_cast<const DbError *>(&cause)) {
        const QString code = db->nativeCode();
        if (dynamic_cast<const RecordLockedError *>(db))
            throw RecordLockedError(message, code);
        if (dynamic_cast<const KeyViolationError *>(db))
            throw KeyViolationError(message, code);
        // The flag is carried over by hand: left to its default of false, it would tell the caller
        // that the outcome of a broken COMMIT is known.
        if (const auto *lost = dynamic_cast<const ConnectionLostError *>(db))
            throw ConnectionLostError(message, code, lost->outcomeUnknown());
        if (dynamic_cast<const AbortError *>(db))
            throw AbortError(message, code);
        if (const auto *file = dynamic_cast<const ArchiveFileError *>(db))
            throw ArchiveFileError(file->fault(), message, code);
        throw DbError(message, code);
    }
    if (dynamic_cast<const RefusedError *>(&cause))
        throw RefusedError(message);
    throw OperationError(message);
}

QString ConnectionLostError::notice()
{
    return QStringLiteral("Collegamento al database perso: nuovo tentativo…");
}

// Being noexcept, this ends the program if close throws something not derived from std::exception.
void closeInDestructor(const char *owner, const std::function<void()> &close) noexcept
{
    try {
        close();
    } catch (const std::exception &e) {
        qWarning("%s: chiusura non riuscita: %s", owner, e.what());
    }
}

void throwDbFailure(const QString &className, const QString &operation, const QString &text,
    const QString &nativeCode)
{
    throw DbError(operationMessage(className, operation, text), nativeCode);
}
