/*
 * Turns SIGTERM and SIGINT into a Qt signal. The handler writes one byte into a socket pair, and a
 * notifier on the other end reads it in the event loop and emits terminationRequested(). The
 * descriptors are static because a signal handler is given no object, so the code serves one
 * instance at a time.
 */
#include "TerminationSignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int TerminationSignal::s_fds[2] = {-1, -1};

TerminationSignal::TerminationSignal(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0) {
        qWarning("TerminationSignal: socketpair non disponibile");
        return;
    }
    m_notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        if (::read(s_fds[1], &c, 1) > 0)
            emit terminationRequested();
    });
    struct sigaction sa = {};
    sa.sa_handler = &TerminationSignal::handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    // The default actions return before the sockets close, so a late signal does not write to a
    // closed descriptor.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (s_fds[0] >= 0) {
        ::close(s_fds[0]);
        ::close(s_fds[1]);
        s_fds[0] = s_fds[1] = -1;
    }
}

void TerminationSignal::handler(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(s_fds[0], &c, 1);
}
