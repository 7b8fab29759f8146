#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL server of one test's own, which the test may stop and start again (a
// restart of the venue's server, a network cut) without touching the server the other
// tests of the run share. Made with initdb in a temporary folder and run as the
// postgres user on a free loopback port; stopped and removed at the end.
//
// While a ServerEnvironment lives, the temporary aliases (TempAliases, TempPgDatabase)
// and the programs a test starts reach this server instead of the shared one.
namespace TestSupport {

class PrivatePgServer {
public:
    PrivatePgServer();
    ~PrivatePgServer();
    PrivatePgServer(const PrivatePgServer &) = delete;
    PrivatePgServer &operator=(const PrivatePgServer &) = delete;

    // The server programs are installed and can be run as the postgres user here.
    static bool available();
    // The server was made and runs (the reason otherwise in error()).
    bool running() const { return m_running; }
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("postgres"); }

    // Stops the server as a restart does (its sessions are ended); false on failure.
    bool stop();
    // Starts it again on the same port and data; true once it accepts connections.
    bool start();

    // POS_PG_HOST, POS_PG_PORT and POS_PG_USER point at the server while it lives, and
    // are put back as they were when it goes.
    class ServerEnvironment {
    public:
        explicit ServerEnvironment(const PrivatePgServer &server);
        ~ServerEnvironment();
        ServerEnvironment(const ServerEnvironment &) = delete;
        ServerEnvironment &operator=(const ServerEnvironment &) = delete;

    private:
        QByteArray m_host;
        QByteArray m_port;
        QByteArray m_user;
        bool m_hadPort;
    };

private:
    bool run(const QString &program, const QStringList &arguments, int timeoutMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

} // namespace TestSupport

// Skips a test that needs a server of its own where none can be made.
#define POS_SKIP_WITHOUT_PRIVATE_PG()                                                              \
    if (!::TestSupport::PrivatePgServer::available())                                              \
    GTEST_SKIP() << "no PostgreSQL server programs to run as the postgres user"
