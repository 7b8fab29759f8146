#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// One of the suite's programs run by a test as a user starts it: "--dir" with its
// program folder, offscreen, on a message bus of its own (so a program started by
// another test at the same time is never taken for an earlier instance of this one).
// The program is ended (SIGTERM, then killed) when the object goes.
namespace TestSupport {

class ProgramRun {
public:
    // busFolder: the bus to run on; a fresh one of its own when empty.
    explicit ProgramRun(const QString &busFolder = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    void setEnvironment(const QString &name, const QString &value);
    void removeEnvironment(const QString &name);
    // The output channels: merged into one (readAll) by default.
    void setChannelMode(QProcess::ProcessChannelMode mode)
    {
        m_process.setProcessChannelMode(mode);
    }
    void setWorkingDirectory(const QString &dir) { m_process.setWorkingDirectory(dir); }
    // Runs the program without the power to override file permissions (run as root, the
    // tests would find every read-only file writable): through setpriv, with the two
    // capabilities taken out of its bounding set. Nothing changes for another user.
    void withoutPermissionOverride();

    // Starts the program with "--dir folder" and the extra arguments; false when it did
    // not start.
    bool start(const QString &executable, const QString &folder, const QStringList &extra = {});
    // Waits until a window of the class is on the program's bus; false when the program
    // ended first or none came within the limit.
    bool waitForWindow(const QString &className, int timeoutMs = 20000);
    // Waits until the program's output holds the text; false when it ended first or the
    // text did not come within the limit.
    bool waitForOutput(const QByteArray &text, int timeoutMs = 20000);
    // Everything the program wrote so far (its merged output by default).
    QByteArray output();
    // True while the program runs.
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the end; false when it still runs at the limit.
    bool waitForExit(int timeoutMs = 20000);
    // Asks the program to end (SIGTERM) and waits: its exit code, -2 when it crashed,
    // -1 when it had to be killed.
    int terminate(int timeoutMs = 15000);

    QString busFolder() const { return m_bus; }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_ownBus;
    QString m_bus;
    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_output;
    QStringList m_launcher; // a command the program is started through, with its arguments
};

} // namespace TestSupport
