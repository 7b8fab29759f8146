#include "RetryLoop.h"

#include "Database.h"
#include "DbError.h"
#include "EventWait.h"

#include <QElapsedTimer>
#include <QThread>

RetryLoop::RetryLoop(int timeoutMs, const Database *db)
    : m_timeoutMs(timeoutMs)
    , m_db(db)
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
            } catch (const ConnectionLostError &) {
                // Waiting here would only hold the program up: the link comes back by
                // itself on a later use.
                throw;
            } catch (const RecordLockedError &) {
                // Busy: what this loop waits out; the time-out is the caller's to tell.
                done = false;
            } catch (const ArchiveFileError &) {
                // A read-only or damaged file stays so: waiting changes nothing.
                throw;
            } catch (const DbError &) {
                if (!m_retryAnyError)
                    throw;
                done = false;
            }
            if (!done && clock.elapsed() >= m_timeoutMs) {
                m_timedOut = true;
                break;
            }
            if (!done) {
                const int ms
                    = static_cast<int>(qMin<qint64>(PollIntervalMs, m_timeoutMs - clock.elapsed()));
                if (m_db && m_db->inAnyTransaction())
                    QThread::msleep(static_cast<unsigned long>(qMax(0, ms)));
                else
                    EventWait::untilOrSleep({}, ms);
            }
        }
    } catch (...) {
        m_running = false;
        throw;
    }
    m_running = false;
    return done;
}
