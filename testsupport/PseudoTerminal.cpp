/*
 * Opens a pseudo-terminal pair in raw mode and gathers what reaches the master in one growing
 * buffer, which both read calls return whole. A failed constructor throws nothing; isValid()
 * tells.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        termios tio {};
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray PseudoTerminal::read(int waitMs)
{
    pollfd p {m_master, POLLIN, 0};
    int wait = waitMs;
    while (m_master >= 0 && poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        m_received.append(buf, n);
        // Only the first poll waits; later rounds take what is already there and stop at the first
        // empty poll.
        wait = 0;
    }
    return m_received;
}

QByteArray PseudoTerminal::readUntil(qsizetype count, int timeoutMs)
{
    while (m_received.size() < count) {
        const qsizetype before = m_received.size();
        read(timeoutMs);
        // No growth means silence or a failed read. The timeout starts anew after each batch, so
        // it bounds a pause, not the total.
        if (m_received.size() == before)
            break;
    }
    return m_received;
}
