#pragma once

#include <QObject>
#include <QString>

class Database;

// Short notices between the programs of one database, on every PC that reaches it:
// PostgreSQL's NOTIFY and LISTEN. A notice sent inside a transaction goes out when it
// commits and not at all when it rolls back; outside one it goes out at once. Its
// channel is the name given with the alias's schema, so two venues of one server never
// hear each other.
//
// SQLite has no such thing: a venue on SQLite runs on one PC, where the local bus
// reaches every program. There send() does nothing and listen() hears nothing.
namespace DbNotices {

// True when the database's engine carries notices.
bool available(const Database &db);
// The channel of a name on this database.
QString channel(const Database &db, const QString &name);
// Sends the payload on the channel of the name. Throws DbError.
void send(Database &db, const QString &name, const QString &payload);

// Hears the notices of one channel on a connection, delivered on the event loop of
// the connection's thread.
class Listener : public QObject {
    Q_OBJECT
public:
    // Starts listening at once; listening() tells whether it could.
    Listener(Database &db, const QString &name, QObject *parent = nullptr);
    ~Listener() override;
    bool listening() const { return m_listening; }

signals:
    // fromThisConnection: the notice was sent on the same connection.
    void notice(const QString &payload, bool fromThisConnection);

private:
    // Listens on the connection's driver now (again after a lost link came back).
    void subscribe();

    Database &m_db;
    QString m_channel;
    bool m_listening = false;
};

} // namespace DbNotices
