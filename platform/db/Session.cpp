/*
 * Keeps what the databases of one program share: the name of the settings file, a writable private
 * folder, the registered databases and the observers of lost connections. The two lists have a
 * mutex each, because connections may open, close or fail on different threads; the two path
 * members have none. The static functions identify a process by host, pid and start time, with the
 * start read from /proc.
 */
#include "Session.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>

QString Session::configFileName() const
{
    return m_configFile.isEmpty() ? DbEngineConfig::defaultFileName() : m_configFile;
}

void Session::setConfigFileName(const QString &fileName)
{
    m_configFile = fileName;
}

void Session::setPrivateDir(const QString &folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (folder.trimmed().isEmpty() || !QDir().mkpath(path))
        throw DbError(QStringLiteral("Session.setPrivateDir: impossibile creare la cartella \"%1\"")
                          .arg(folder));
    // Creating a real file tests writing itself rather than the permission bits, and
    // QTemporaryFile deletes it on return. m_privateDir is set only after this, so a failed call
    // leaves the previous folder in force.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral("probe-XXXXXX")));
    if (!probe.open())
        throw DbError(
            QStringLiteral("Session.setPrivateDir: la cartella \"%1\" non è scrivibile").arg(path));
    m_privateDir = path;
}

QString Session::tablePassword() const
{
    return DbEngineConfig(configFileName()).engineSetting(QStringLiteral("TablePassword"));
}

QList<Database *> Session::databases() const
{
    const QMutexLocker lock(&m_databasesLock);
    return m_databases;
}

void Session::registerDatabase(Database *db)
{
    const QMutexLocker lock(&m_databasesLock);
    if (!m_databases.contains(db))
        m_databases.append(db);
}

void Session::unregisterDatabase(Database *db)
{
    const QMutexLocker lock(&m_databasesLock);
    m_databases.removeAll(db);
}

int Session::addConnectionObserver(ConnectionObserver observer)
{
    const QMutexLocker lock(&m_observersLock);
    // The first id is 1, and removing an observer does not free its id for another.
    const int id = ++m_nextObserver;
    m_observers.append({id, std::move(observer)});
    return id;
}

void Session::removeConnectionObserver(int id)
{
    const QMutexLocker lock(&m_observersLock);
    m_observers.removeIf([id](const auto &o) { return o.first == id; });
}

void Session::connectionChanged(const QString &alias, const QString &connection, bool lost)
{
    QList<ConnectionObserver> observers;
    {
        // The callbacks are copied under the lock and run after its release. QMutex is not
        // recursive, so an observer that adds or removes observers while it is held would block
        // itself.
        const QMutexLocker lock(&m_observersLock);
        for (const auto &o : std::as_const(m_observers))
            observers.append(o.second);
    }
    for (const ConnectionObserver &o : std::as_const(observers))
        o(alias, connection, lost);
}

QString Session::hostName()
{
    return QSysInfo::machineHostName();
}

qint64 Session::processId()
{
    return QCoreApplication::applicationPid();
}

namespace {

QString readProcessStart(qint64 pid)
{
    // Field 22 of /proc/PID/stat; the command name (field 2) may hold blanks,
    // so count from its closing parenthesis.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    // close + 2 steps over the parenthesis and the blank after it: in "7 (a b) S 1", parts[0] is
    // "S".
    const QList<QByteArray> parts = stat.mid(close + 2).split(' ');
    // parts[0] is field 3 (state): field 22 is parts[19].
    return parts.size() > 19 ? QString::fromLatin1(parts.at(19)) : QString();
}

} // namespace

QString Session::processStart(qint64 pid)
{
    // This program's own start never changes: read once (every record lock
    // and station claim names it).
    if (pid == QCoreApplication::applicationPid()) {
        // Being thread_local, the cache needs no lock; each thread reads its own copy once.
        thread_local qint64 ownPid = 0;
        thread_local QString own;
        if (ownPid != pid) {
            own = readProcessStart(pid);
            ownPid = pid;
        }
        return own;
    }
    return readProcessStart(pid);
}

bool Session::processGone(const QString &host, qint64 pid, const QString &started)
{
    if (host != hostName())
        return false;
    const QString now = processStart(pid);
    return now.isEmpty() || now != started;
}
