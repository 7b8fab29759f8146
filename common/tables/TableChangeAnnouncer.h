#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Database;

// A sale program's changes of tables, told to every table view of the venue once they
// are committed: the rooms views of the other programs of this PC and the handheld
// server's window through the local bus ("WIN_MSG_TAVOLI" with the packed state), and,
// on PostgreSQL, the programs of the other PCs through a database notice, which the
// handheld server relays to their relay clients. The handheld server also replays the
// handheld lines parked for a table once the station holding it lets it go.
//
// One per connection (of()): whoever changes tables through a connection tells it the
// tables. Inside the connection's transaction they wait for its commit and are dropped
// by a rollback. Telling never fails the caller: a failure is only logged, the views
// then catch up with the next change.
class TableChangeAnnouncer : public QObject {
    Q_OBJECT
public:
    // The name of the database notice (see DbNotices).
    static QString noticeName() { return QStringLiteral("win_msg_tavoli"); }

    // The announcer of the connection, made on first use and freed with it.
    static TableChangeAnnouncer &of(Database &db);

    // The table changed (its row, its order or its lock).
    void Annuncia(int tavolo);
    void Annuncia(const QList<int> &tavoli);

    // The notice's text: the table, the process and the host that changed it, and the
    // bus its views of that PC were told on.
    static QString payload(int tavolo);
    struct Notizia {
        int tavolo = 0;
        qint64 pid = 0;
        QString host;
        QString bus;
    };
    // This program's own bus, as payload() names it (empty when it has none).
    static QString busProprio();
    // False for a text that is not a notice of a table.
    static bool leggiPayload(const QString &testo, Notizia *notizia);

private:
    explicit TableChangeAnnouncer(Database &db);
    void invia();

    Database &m_db;
    QList<int> m_inAttesa;
    quint32 m_msgId = 0;
};
