/*
 * Runs one program as a child process and watches it from outside, through its merged output and
 * the entries it makes in the bus folder. Settings are collected first and take effect at start(),
 * so environment and launcher changes must come before it. The waits also end when the program
 * exits, so a crash does not cost the whole limit.
 */
#include "ProgramRun.h"

#include "TestSupport.h"

#include <QDir>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace TestSupport {

// Members are initialised in declaration order, so m_ownBus has to be declared before m_bus.
ProgramRun::ProgramRun(const QString &busFolder)
    : m_bus(busFolder.isEmpty() ? m_ownBus.path() : busFolder)
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("POS_BUS_DIR"), m_bus);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramRun::~ProgramRun()
{
    if (isRunning())
        terminate(5000);
}

void ProgramRun::setEnvironment(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

void ProgramRun::removeEnvironment(const QString &name)
{
    m_environment.remove(name);
}

bool ProgramRun::start(const QString &executable, const QString &folder, const QStringList &extra)
{
    QDir().mkpath(m_bus);
    m_process.setProcessEnvironment(m_environment);
    const QStringList arguments = QStringList {QStringLiteral("--dir"), folder} + extra;
    // With a launcher, its first item is the program started and the real command follows:
    // setpriv, its options, "--", executable, --dir, folder.
    if (m_launcher.isEmpty())
        m_process.start(executable, arguments);
    else
        m_process.start(
            m_launcher.first(), m_launcher.mid(1) + QStringList {executable} + arguments);
    return m_process.waitForStarted(10000);
}

void ProgramRun::withoutPermissionOverride()
{
    if (::geteuid() != 0)
        return;
    // These two capabilities let root bypass file permissions; without them a read-only folder in
    // a test really refuses writes.
    m_launcher = {QStringLiteral("setpriv"),
        QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("--")};
}

bool ProgramRun::waitForWindow(const QString &className, int timeoutMs)
{
    const QStringList pattern {className + QLatin1Char('*')};
    const bool shown = waitFor(
        [&] {
            // QDir::System is needed to list sockets, which QDir::Files alone leaves out.
            return !isRunning()
                || !QDir(m_bus).entryList(pattern, QDir::System | QDir::Files).isEmpty();
        },
        timeoutMs);
    return shown && isRunning();
}

bool ProgramRun::waitForOutput(const QByteArray &text, int timeoutMs)
{
    waitFor([&] { return !isRunning() || output().contains(text); }, timeoutMs);
    // Checked again because the last output may arrive together with the exit.
    return output().contains(text);
}

QByteArray ProgramRun::output()
{
    m_output += m_process.readAll();
    return m_output;
}

bool ProgramRun::waitForExit(int timeoutMs)
{
    if (!isRunning())
        return true;
    return m_process.waitForFinished(timeoutMs);
}

int ProgramRun::terminate(int timeoutMs)
{
    if (isRunning()) {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(timeoutMs)) {
            m_process.kill();
            m_process.waitForFinished();
            return -1;
        }
    }
    // Gives the exit code, or -2 when a signal ended the program, as SIGTERM does if it is not
    // handled; -1 above means it had to be killed.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
}

} // namespace TestSupport
