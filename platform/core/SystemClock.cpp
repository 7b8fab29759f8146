/*
 * Gives the program's time, which a ScopedSystemClock replaces for the whole process while it
 * lives. Each scope saves the shared state it finds and puts it back at its end, so nested scopes
 * must end in the reverse order of their start.
 */
#include "SystemClock.h"

#include <mutex>

namespace {
std::mutex g_mutex;
ScopedSystemClock::State g_state;

qint64 nowMSecs()
{
    const qint64 real = QDateTime::currentMSecsSinceEpoch();
    const std::lock_guard lock(g_mutex);
    if (!g_state.active)
        return real;
    return g_state.mode == ScopedSystemClock::Fixed ? g_state.msecs : real + g_state.msecs;
}
} // namespace

namespace SystemClock {

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMSecs());
}

QDate today()
{
    return now().date();
}

QTime currentTime()
{
    return now().time();
}

} // namespace SystemClock

ScopedSystemClock::ScopedSystemClock(const QDateTime &at, Mode mode)
    : m_mode(mode)
{
    const std::lock_guard lock(g_mutex);
    m_previous = g_state;
    g_state.active = true;
    g_state.mode = mode;
    // Fixed keeps the time itself, Running its distance from the real clock: set to 400000 when
    // the real clock reads 1000000, it keeps -600000, and 5000 ms later gives 405000.
    g_state.msecs
        = at.toMSecsSinceEpoch() - (mode == Running ? QDateTime::currentMSecsSinceEpoch() : 0);
}

ScopedSystemClock::~ScopedSystemClock()
{
    const std::lock_guard lock(g_mutex);
    g_state = m_previous;
}

void ScopedSystemClock::set(const QDateTime &at)
{
    const std::lock_guard lock(g_mutex);
    g_state.msecs
        = at.toMSecsSinceEpoch() - (m_mode == Running ? QDateTime::currentMSecsSinceEpoch() : 0);
}

void ScopedSystemClock::advance(qint64 seconds)
{
    const std::lock_guard lock(g_mutex);
    g_state.msecs += seconds * 1000;
}
