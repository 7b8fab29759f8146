/*
 * Turns the source a user picks, an alias or a folder, into an open Database. Sources::open works
 * out the connection parameters and throws DbError before opening when a SQLite file is missing.
 * SourceConnections::connect looks first among the connections it already holds, and calls
 * Sources::open on the browser's session only when none fits.
 */
#include "QuorloSources.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "DbError.h"
#include "RecordLocks.h"
#include "Session.h"

#include <QDir>
#include <QFileInfo>

namespace quorlo {

namespace Sources {

QStringList aliases(const Session &session)
{
    QStringList names = DbEngineConfig(session.configFileName()).aliasNames();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString folderDatabaseFile(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw DbError(QStringLiteral("La cartella \"%1\" non esiste").arg(folder));
    // The sort ignores letter case, so of "b.sqlite" and "A.sqlite" the second is taken.
    const QStringList files
        = dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        throw DbError(
            QStringLiteral("Nessun database (*.sqlite) nella cartella \"%1\"").arg(folder));
    return dir.absoluteFilePath(files.first());
}

void open(Database &db, const QString &source, bool isFolder)
{
    if (!isFolder) {
        // The browser looks at databases, it never makes one: an alias whose SQLite file is
        // missing (the station's own temporary database before its program first ran, or an
        // alias pointed at the wrong folder) is told, and no empty file is left behind.
        const AliasParams params
            = db.resolved(DbEngineConfig(db.session().configFileName()).alias(source));
        if (params.driver == DriverKind::Sqlite && !QFileInfo::exists(params.filePath()))
            throw DbError(
                QStringLiteral("Il database dell'alias %1 non esiste: %2")
                    .arg(source, QDir::toNativeSeparators(QDir::cleanPath(params.filePath()))));
        db.open(params);
        return;
    }
    // No test for a missing file is needed here: folderDatabaseFile has just listed the file or
    // thrown.
    const QFileInfo file(folderDatabaseFile(source));
    AliasParams params;
    params.name = file.completeBaseName();
    params.driver = DriverKind::Sqlite;
    params.path = file.absolutePath();
    params.fileName = file.fileName();
    db.open(params);
}

QStringList tableNames(const Database &db)
{
    QStringList names;
    for (const QString &name : db.tableNames())
        if (name.compare(RecordLocks::lockTableName(), Qt::CaseInsensitive) != 0)
            names << name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace Sources

// Entries are held by pointer, so a growing list moves the pointers and each Database keeps its
// address.
struct SourceConnections::Entry {
    QString source;
    bool isFolder = false;
    std::unique_ptr<Database> db;
};

SourceConnections::SourceConnections(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

SourceConnections::~SourceConnections() = default;

// The source text is compared exactly, so "Dati" and "dati" get two connections. An entry whose
// database was closed is passed over but stays in the list, and a new one is added after it.
Database *SourceConnections::connect(const QString &source, bool isFolder)
{
    for (const auto &e : m_entries)
        if (e->isFolder == isFolder && e->source == source && e->db->isOpen())
            return e->db.get();
    auto entry = std::make_unique<Entry>();
    entry->source = source;
    entry->isFolder = isFolder;
    entry->db = std::make_unique<Database>(m_session);
    // Opened before it joins the list: a throw destroys the new entry and leaves m_entries as it
    // was.
    Sources::open(*entry->db, source, isFolder);
    m_entries.push_back(std::move(entry));
    return m_entries.back()->db.get();
}

} // namespace quorlo
