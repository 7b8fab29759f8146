/*
 * Makes a throwaway PostgreSQL cluster in a temporary folder and runs it through the installed
 * server programs. The constructor goes through fixed steps (folder, owner, port, initdb, start)
 * and stops at the first that fails, leaving the reason in m_error. run() carries out each server
 * command, switching to the postgres user when the tests run as root. The port and folder stay the
 * same for the object's life, so stop() and start() can alternate on the same data.
 */
#include "PrivatePgServer.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// The newest installed server's bin folder; empty when there is none.
QString serverBin()
{
    QStringList versions
        = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Plain text order would rank 9.6 above 16; numeric order puts 16 last, so the backward walk
    // below tries it first.
    QCollator order;
    order.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), order);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        // A version folder may lack the server programs, so one without an executable pg_ctl is
        // passed over for the next older.
        if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}

// Null when the system has no such account. The result points to storage that a later getpwnam()
// may overwrite, so it is not to be kept.
const passwd *postgresUser()
{
    return getpwnam("postgres");
}

bool asRoot()
{
    return geteuid() == 0;
}

int freePort()
{
    // Port 0 lets the system choose a free port; the probe closes on return, which releases the
    // port for the server.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

bool PrivatePgServer::available()
{
    const passwd *pg = postgresUser();
    return !serverBin().isEmpty() && pg && (asRoot() || geteuid() == pg->pw_uid);
}

PrivatePgServer::PrivatePgServer()
    : m_bin(serverBin())
{
    if (!available()) {
        m_error = QStringLiteral("programmi del server PostgreSQL non disponibili");
        return;
    }
    m_dir
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pos-pg-own-XXXXXX"));
    const passwd *pg = postgresUser();
    // The temporary folder is open to its creator only. When root made it, the postgres user must
    // own it before initdb can create the data folder inside.
    if (!m_dir->isValid()
        || chown(QFile::encodeName(m_dir->path()).constData(), pg->pw_uid, pg->pw_gid) != 0) {
        m_error = QStringLiteral("cartella del server non preparata");
        return;
    }
    m_port = freePort();
    if (!run(m_bin + QStringLiteral("/initdb"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-A"),
                QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("postgres")},
            120000)) {
        m_error = QStringLiteral("initdb non riuscito");
        return;
    }
    m_running = start();
    if (!m_running)
        m_error = QStringLiteral("avvio del server non riuscito");
}

PrivatePgServer::~PrivatePgServer()
{
    // Without a data folder there is no server to stop. This runs before the members are
    // destroyed, so the server ends before m_dir removes its files.
    if (m_dir && m_dir->isValid() && QFileInfo::exists(m_dir->filePath(QStringLiteral("data"))))
        stop();
}

bool PrivatePgServer::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // initdb and pg_ctl refuse to run as root. The "--" ends runuser's own options, so that -D and
    // the rest reach the program.
    if (asRoot())
        p.start(QStringLiteral("runuser"),
            QStringList {
                QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                + arguments);
    else
        p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // After a non-zero exit or a crash error() gives the program's output, standard error
        // included; a timeout leaves m_error as it was.
        m_error = QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool PrivatePgServer::stop()
{
    // Fast: the sessions are ended at once, as when the venue's server restarts.
    return run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
            QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
        60000);
}

bool PrivatePgServer::start()
{
    // The -k option puts the Unix socket in the private folder, away from the default one of
    // another server. fsync=off gives up crash durability for speed, on data that is thrown away
    // anyway.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 "
                                           "-c max_connections=100 -c fsync=off")
                                .arg(m_port)
                                .arg(m_dir->path());
    return run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-l"),
            m_dir->filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-o"),
            options, QStringLiteral("start")},
        60000);
}

PrivatePgServer::ServerEnvironment::ServerEnvironment(const PrivatePgServer &server)
    : m_host(qgetenv("POS_PG_HOST"))
    , m_port(qgetenv("POS_PG_PORT"))
    , m_user(qgetenv("POS_PG_USER"))
    , m_hadPort(qEnvironmentVariableIsSet("POS_PG_PORT"))
{
    qputenv("POS_PG_HOST", server.host().toLatin1());
    qputenv("POS_PG_PORT", QByteArray::number(server.port()));
    qputenv("POS_PG_USER", server.user().toLatin1());
}

PrivatePgServer::ServerEnvironment::~ServerEnvironment()
{
    // POS_PG_PORT stands for all three variables: if it was not set before, all are removed.
    // Objects whose lives overlap must end in reverse order to bring back the first values.
    if (!m_hadPort) {
        qunsetenv("POS_PG_HOST");
        qunsetenv("POS_PG_PORT");
        qunsetenv("POS_PG_USER");
        return;
    }
    qputenv("POS_PG_HOST", m_host);
    qputenv("POS_PG_PORT", m_port);
    qputenv("POS_PG_USER", m_user);
}

} // namespace TestSupport
