#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;
class QTimer;

// Starting a program, optionally waiting for it to end. The program runs on its own
// (detached): it goes on when the program that started it ends or is stopped, as a
// program started from the desktop does.
namespace ProgramStart {

// Starts the executable with the arguments in the working folder (empty: this
// process's). Returns the process id, or 0 when it could not be started (missing,
// not executable, a folder).
qint64 startDetached(
    const QString &program, const QStringList &arguments = {}, const QString &workingFolder = {});

} // namespace ProgramStart

// Tells when a process (not necessarily a child) has ended: ended() is emitted once,
// on the event loop, also when the process had already ended before the watch began.
class ProcessWatch : public QObject {
    Q_OBJECT
public:
    explicit ProcessWatch(qint64 pid, QObject *parent = nullptr);
    ~ProcessWatch() override;

    qint64 pid() const { return m_pid; }
    bool hasEnded() const { return m_ended; }

signals:
    void ended();

private:
    void check();
    void finish();

    qint64 m_pid = 0;
    int m_fd = -1;
    bool m_ended = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_poll = nullptr;
};
