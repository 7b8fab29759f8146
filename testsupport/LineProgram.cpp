/*
 * Drives a child program by commands on its input and sorts the lines it prints into two queues.
 * Lines land in m_answers, and readOwnLines() moves those with an own prefix to m_own. answer()
 * takes the oldest line without such a prefix, so answers come back in the order they were
 * written.
 */
#include "LineProgram.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace TestSupport {

LineProgram::LineProgram(const QString &role, const char *exe, const QStringList &arguments,
    const QString &busFolder, QList<QByteArray> ownPrefixes)
    : m_prefixes(std::move(ownPrefixes))
{
    m_p.setEnvironment(QStringLiteral("POS_BUS_DIR"), busFolder);
    EXPECT_TRUE(
        exe ? m_p.start(QString::fromLocal8Bit(exe), arguments) : m_p.startRole(role, arguments));
    // The first line is consumed here; left in the queue, it would pass for the answer to the
    // first command.
    ready = answer();
}

LineProgram::~LineProgram()
{
    if (m_p.process().state() == QProcess::NotRunning)
        return;
    m_p.process().closeWriteChannel();
    if (!m_p.waitForExit(10000))
        m_p.kill();
}

QByteArray LineProgram::operator()(const QByteArray &command)
{
    m_p.writeLine(command);
    return answer();
}

void LineProgram::send(const QByteArray &command)
{
    m_p.writeLine(command);
}

void LineProgram::killNow()
{
    ::kill(pid_t(m_p.process().processId()), SIGKILL);
    EXPECT_TRUE(m_p.waitForExit(10000));
}

bool LineProgram::waitForOwnLine(const QByteArray &line)
{
    return waitFor(
        [&] {
            // Answers read meanwhile stay queued for answer(). A line found stays in m_own, so
            // waiting for it again succeeds at once until forgetOwnLines().
            readOwnLines(50);
            return m_own.contains(line);
        },
        30000);
}

bool LineProgram::own(const QByteArray &line) const
{
    for (const QByteArray &p : m_prefixes)
        if (line.startsWith(p))
            return true;
    return false;
}

void LineProgram::readOwnLines(int waitMs)
{
    for (QByteArray r = m_p.readLine(waitMs); !r.isEmpty(); r = m_p.readLine(waitMs))
        m_answers << r.trimmed();
    // The index moves only past a kept line: with OK, RELAY 1, RELAY 2, taking index 1 slides
    // RELAY 2 into its place to be checked next.
    for (qsizetype i = 0; i < m_answers.size();) {
        if (own(m_answers.at(i)))
            m_own << m_answers.takeAt(i);
        else
            ++i;
    }
}

QByteArray LineProgram::answer()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 60000) {
        for (qsizetype i = 0; i < m_answers.size(); ++i) {
            if (!own(m_answers.at(i)))
                return m_answers.takeAt(i);
        }
        const QByteArray line = m_p.readLine(1000);
        // A quiet second alone does not end the wait; the program must also have ended.
        if (line.isNull() && m_p.process().state() == QProcess::NotRunning)
            break;
        if (!line.isNull())
            m_answers << line.trimmed();
        readOwnLines(0);
    }
    return QByteArray("<nessuna risposta> ") + m_p.readAll();
}

} // namespace TestSupport
