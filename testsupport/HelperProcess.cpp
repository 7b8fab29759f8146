/*
 * Lets a test run a second process and talk to it by lines of text. The child side looks up a role
 * registered by name and runs it in place of the tests; the parent side, HelperProcess, starts a
 * program or this same binary with a role switch, then reads and writes its standard streams.
 * Output waits in m_pending until a line is complete, and lines already taken are also kept in
 * m_readLines.
 */
#include "HelperProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <cstdio>
#include <cstring>
#include <exception>

namespace TestSupport {

namespace {

QMap<QByteArray, HelperRole> &roles()
{
    // Built on first use, so roles can be registered from static initialisers in other source
    // files whatever order those run in.
    static QMap<QByteArray, HelperRole> map;
    return map;
}

const char kRoleSwitch[] = "--pos-role=";

} // namespace

bool registerHelperRole(const char *name, HelperRole role)
{
    roles().insert(QByteArray(name), role);
    return true;
}

// False means no role was asked for and the caller carries on; true means exitCode is set. With
// "--pos-role=echo a b", the role echo gets the arguments a and b, and whatever stands before the
// switch is ignored.
bool runHelperRole(int argc, char **argv, int &exitCode)
{
    const size_t n = std::strlen(kRoleSwitch);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kRoleSwitch, n) != 0)
            continue;
        const QByteArray name(argv[i] + n);
        const auto it = roles().constFind(name);
        if (it == roles().constEnd()) {
            std::fprintf(stderr, "no helper role \"%s\" in this test binary\n", name.constData());
            exitCode = 2;
            return true;
        }
        QStringList arguments;
        for (int j = i + 1; j < argc; ++j)
            arguments << QString::fromLocal8Bit(argv[j]);
        const HelperRole role = it.value();
        exitCode = runGuarded([&] { return role(arguments); });
        return true;
    }
    return false;
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    // Standard output is block-buffered on a pipe, so without the flush the parent could wait for
    // a line that is still held here.
    std::fflush(stdout);
}

int runGuarded(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}

HelperProcess::HelperProcess()
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    // Only a default: setEnvironment can replace it, provided it is called before start, which is
    // when the environment is applied.
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

HelperProcess::~HelperProcess()
{
    kill();
}

void HelperProcess::setEnvironment(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

bool HelperProcess::start(const QString &program, const QStringList &arguments)
{
    // Output left from an earlier run must not be read as the new one's.
    m_pending.clear();
    m_readLines.clear();
    m_errors.clear();
    m_process.setProcessEnvironment(m_environment);
    m_process.setProcessChannelMode(
        m_keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

bool HelperProcess::startRole(const QString &role, const QStringList &arguments)
{
    return start(QCoreApplication::applicationFilePath(),
        QStringList {QString::fromLatin1(kRoleSwitch) + role} + arguments);
}

QByteArray HelperProcess::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_pending += m_process.readAllStandardOutput();
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            m_readLines.append(QString::fromUtf8(line));
            return line;
        }
        // Tested only after the output has been drained, so lines left by a finished process are
        // still returned. An unfinished last line stays in m_pending for readAll.
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        m_process.waitForReadyRead(
            int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 1000))));
    }
}

QByteArray HelperProcess::waitForLine(const QByteArray &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QByteArray line = readLine(int(qMax<qint64>(1, deadline.remainingTime())));
        // isNull rather than isEmpty: a blank line is empty but not null, and must not end the
        // wait. Lines without the prefix are used up here, though lines() still lists them.
        if (line.isNull())
            return {};
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

void HelperProcess::writeLine(const QByteArray &line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

// What this takes is not added to m_readLines, so lines() will not show it afterwards.
QByteArray HelperProcess::readAll()
{
    QByteArray all = m_pending + m_process.readAllStandardOutput();
    m_pending.clear();
    return all;
}

// Uses nothing up: complete lines still in m_pending are listed here and can be read by readLine
// later.
QStringList HelperProcess::lines()
{
    m_pending += m_process.readAllStandardOutput();
    QStringList all = m_readLines;
    QList<QByteArray> unread = m_pending.split('\n');
    // split returns at least one element even for empty input, so there is one to remove.
    unread.removeLast(); // the line still being written
    for (QByteArray &line : unread) {
        if (line.endsWith('\r'))
            line.chop(1);
        all.append(QString::fromUtf8(line));
    }
    return all;
}

QByteArray HelperProcess::errorOutput()
{
    m_errors += m_process.readAllStandardError();
    return m_errors;
}

bool HelperProcess::waitForExit(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    return m_process.waitForFinished(timeoutMs);
}

void HelperProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

// Gives -1 both for a process still running at the timeout and for one that crashed or was killed.
int HelperProcess::exitCode(int timeoutMs)
{
    if (!waitForExit(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

} // namespace TestSupport
