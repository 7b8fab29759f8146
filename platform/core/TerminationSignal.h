#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (and SIGINT) turned into a signal on the main thread, so the program ends
// through its normal closing: the signal handler only writes a byte to a pipe.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

signals:
    void terminationRequested();

private:
    static void handler(int signal);
    static int s_fds[2];
    QSocketNotifier *m_notifier = nullptr;
};
