#include "RetryLoop.h"

#include "DbError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace {
// Waits until the next attempt is due, serving events in short slices when asked.
void waitFor(qint64 ms, bool serveEvents)
{
    QDeadlineTimer next(ms);
    do {
        if (serveEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = next.remainingTime();
        if (left > 0)
            QThread::msleep(quint64(qMin<qint64>(left, 10)));
    } while (!next.hasExpired());
}
} // namespace

RetryLoop::RetryLoop(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

bool RetryLoop::run(const std::function<bool()> &attempt)
{
    if (m_running)
        throw DbError(QStringLiteral("RetryLoop.run: attesa già in corso"));
    m_running = true;
    m_timedOut = false;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    try {
        while (!done) {
            // Only a wait serves events: an attempt that succeeds at once runs
            // no nested event loop.
            try {
                done = attempt();
            } catch (const RecordLockedError &) {
                done = false;
            } catch (const DbError &) {
                if (!m_retryAnyError)
                    throw;
                done = false;
            }
            if (!done && clock.elapsed() >= m_timeoutMs) {
                m_timedOut = true;
                break;
            }
            if (!done)
                waitFor(qMin<qint64>(PollIntervalMs, m_timeoutMs - clock.elapsed()), m_serveEvents);
        }
    } catch (...) {
        m_running = false;
        throw;
    }
    m_running = false;
    return done;
}
