/*
 * Starts programs detached and watches a process by its id until it ends. The watch waits on a
 * process descriptor where the kernel offers one and otherwise polls with a timer; either way
 * finish() emits the signal once.
 */
#include "ProgramStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace ProgramStart {

qint64 startDetached(
    const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    // A folder can count as executable too, hence the check for a file.
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(info.absoluteFilePath(), arguments, workingFolder, &pid))
        return 0;
    return pid;
}

} // namespace ProgramStart

ProcessWatch::ProcessWatch(qint64 pid, QObject *parent)
    : QObject(parent)
    , m_pid(pid)
{
    m_fd = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)) : -1;
    if (m_fd >= 0) {
        // A process descriptor becomes readable when the process ends.
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ProcessWatch::finish);
    } else if (pid > 0 && errno != ESRCH) {
        // A kernel without process descriptors: look now and then.
        m_poll = new QTimer(this);
        m_poll->setInterval(100);
        connect(m_poll, &QTimer::timeout, this, &ProcessWatch::check);
        m_poll->start();
    } else {
        // Deferred to the event loop, so the creator can connect to ended() first.
        QTimer::singleShot(0, this, &ProcessWatch::finish);
    }
}

ProcessWatch::~ProcessWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ProcessWatch::check()
{
    // Signal 0 only tests for existence. Other errors, such as a lack of permission, mean the
    // process still exists.
    if (::kill(static_cast<pid_t>(m_pid), 0) != 0 && errno == ESRCH)
        finish();
}

void ProcessWatch::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    // The descriptor stays readable after the end and would keep firing.
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_poll)
        m_poll->stop();
    emit ended();
}
