#pragma once

#include <QList>
#include <QString>

class Database;

// The claims of the sale stations on the tables they edit, kept in
// T_BLOCCHI_TAVOLO: one row per table, naming the station's till, its host,
// its process with the process's start time and, on PostgreSQL, the database
// session the claim was written on. Every station and the handheld import see
// every live claim. A claim whose process has ended (looked at on this
// machine) or whose database session is gone (looked at on the server, for
// stations on other machines) is void, as a record lock of a dead program is,
// and is removed when met.
//
// The caller serialises the writers: the lock module calls these only while it
// holds the lock row (Cliente ID 1) in edit. Failures throw DbError.
class StationClaims {
public:
    static QString tableName() { return QStringLiteral("T_BLOCCHI_TAVOLO"); }

    struct Claim {
        int tavolo = -1;
        bool secondo = false; // the second table of a join or move
        int cassa = 0;
        QString host;
        qint64 pid = 0;
        QString avvio;
        qint64 pidSessione = 0;
        QString avvioSessione;
    };

    explicit StationClaims(Database &db);

    // The till named in this program's claims (0 until set).
    void setCassa(int cassa) { m_cassa = cassa; }
    int cassa() const { return m_cassa; }

    // Every live claim, in table order; void claims are removed on the way (outside a
    // transaction) and their tables announced (TableChangeAnnouncer): the lines parked
    // behind a station that ended land without waiting for another order.
    QList<Claim> live();
    // The tables whose void claims live() removed since the last call.
    QList<int> takeVoided();
    // A live claim of another program covers the table.
    bool heldByOther(int tavolo);
    // A live claim of any program covers the table; with secondOnly, only the
    // claim of a second table counts.
    bool held(int tavolo, bool secondOnly);

    // This program's claims become the table and the second table (-1: none).
    void replaceMine(int tavolo, int secondo);
    void releaseMine();

    bool isMine(const Claim &c) const;

private:
    struct DbSession {
        qint64 pid = 0;
        QString start;
    };
    // This connection's session on PostgreSQL (pid 0 on SQLite).
    DbSession mySession();
    void insert(int tavolo, bool secondo);

    Database &m_db;
    int m_cassa = 0;
    QString m_sessionOf; // the connection mySession() was read on
    QList<int> m_voided;
    DbSession m_session;
};
