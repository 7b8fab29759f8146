#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Database;
class Session;

namespace quorlo {

// The sources the browser opens: an alias of dbengine.ini, or a folder. Our tables
// live in SQLite or PostgreSQL, so a folder source is a SQLite data folder, read as
// an alias's PATH would be: its database file is the one "*.sqlite" file in it (the
// first by name when there are several).
namespace Sources {

// Every alias of the session's engine configuration, sorted.
QStringList aliases(const Session &session);
// The database file of a folder source; throws DbError when the folder has none.
QString folderDatabaseFile(const QString &folder);
// Opens db on an alias or a folder. Throws DbError.
void open(Database &db, const QString &source, bool isFolder);
// The tables of a database, sorted, without the record-lock table of SQLite.
QStringList tableNames(const Database &db);

} // namespace Sources

// Connections to other sources than the browser's own, opened on demand (the second
// table of a comparison, the remote table of an import) and kept until the browser
// closes, so that a Database handed out stays valid.
class SourceConnections : public QObject {
    Q_OBJECT
public:
    // session: the browser's engine session; every source is opened on it.
    explicit SourceConnections(Session &session, QObject *parent = nullptr);
    ~SourceConnections() override;

    Session &session() const { return m_session; }

    // The connection of a source, opened at the first request. Throws DbError.
    Database *connect(const QString &source, bool isFolder);

private:
    struct Entry;
    Session &m_session;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace quorlo
