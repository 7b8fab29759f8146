#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <functional>

class Database;

// The engine state of one program: where dbengine.ini is, the private
// directory of the station (its temporary databases live there), the table
// password and the databases now open. The program makes one in its start-up
// and keeps it as long as its databases; every Database is given it.
class Session {
public:
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // dbengine.ini; by default the one in the program's folder.
    QString configFileName() const;
    void setConfigFileName(const QString &fileName);

    // The private directory; empty until set. Setting creates the folder and
    // checks that it can be written; throws DbError otherwise.
    QString privateDir() const { return m_privateDir; }
    void setPrivateDir(const QString &folder);

    // The table password: [Engine] TablePassword of dbengine.ini, empty when unset.
    QString tablePassword() const;

    // Databases now open in this program (engine information). A connection may be
    // opened and closed on another thread (a read beside the caller's own work).
    QList<Database *> databases() const;

    // Told when a connection of this program loses its server (lost true) and when it
    // is back or closed (lost false), on the thread of that connection, once per change;
    // connection: its connectionId. The program's notice listens here, so the user hears
    // it once, not at every action.
    using ConnectionObserver
        = std::function<void(const QString &alias, const QString &connection, bool lost)>;
    int addConnectionObserver(ConnectionObserver observer);
    void removeConnectionObserver(int id);

    // Identity of this process for record locks: "host", pid, start time.
    static QString hostName();
    static qint64 processId();
    // The process's start time as the system counts it; empty when unknown.
    static QString processStart(qint64 pid);
    // True when the process named by its host, pid and start time has ended (or
    // the pid now belongs to another process). A process of another machine
    // cannot be looked at here: it counts as running.
    static bool processGone(const QString &host, qint64 pid, const QString &started);

private:
    friend class Database;
    void registerDatabase(Database *db);
    void unregisterDatabase(Database *db);
    void connectionChanged(const QString &alias, const QString &connection, bool lost);

    QString m_configFile;
    QString m_privateDir;
    mutable QMutex m_databasesLock;
    QList<Database *> m_databases;
    mutable QMutex m_observersLock;
    QList<std::pair<int, ConnectionObserver>> m_observers;
    int m_nextObserver = 0;
};
