/*
 * Runs the peer program as a child process and turns its output into lines a test can wait for.
 * Reading splits the raw output into complete lines, and waiting moves a cursor over them, so
 * successive waits go forward through the output. Destruction kills a child that is still running.
 */
#include "PeerProcess.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

PeerProcess::PeerProcess(const QString &busFolder, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("POS_BUS_DIR"), busFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    // Error output stays apart, so a Qt warning cannot land in the middle of an expected line.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(BUS_TEST_PEER), arguments);
    m_process.waitForStarted();
}

PeerProcess::~PeerProcess()
{
    kill();
}

void PeerProcess::readLines()
{
    m_errors += m_process.readAllStandardError();
    m_pending += m_process.readAllStandardOutput();
    // An unfinished line stays in m_pending: "REA" waits until "DY" and the line break arrive.
    // Decoding whole lines also keeps a multi-byte character from being cut.
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        m_lines += QString::fromUtf8(m_pending.left(nl));
        m_pending.remove(0, nl + 1);
    }
}

QString PeerProcess::waitForLine(const QString &prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readLines();
        // Lines that do not match are passed for good; a later wait will not return them, though
        // lines() still has them.
        for (; m_seen < m_lines.size(); ++m_seen) {
            if (m_lines[m_seen].startsWith(prefix))
                return m_lines[m_seen++];
        }
        // Checked after reading, so output printed just before the program ended is still found.
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        // The deadline may expire after the check above, hence at least 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

QStringList PeerProcess::lines()
{
    readLines();
    return m_lines;
}

QString PeerProcess::errors()
{
    readLines();
    return QString::fromUtf8(m_errors);
}

int PeerProcess::waitForExit(int timeoutMs)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return -1;
    readLines();
    // A crashed or killed program gives -1 as well, the same as one that did not end in time.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void PeerProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
