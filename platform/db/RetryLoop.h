#pragma once

#include <functional>

class Database;

// The retry-with-timeout pattern: an attempt is repeated until it reports
// that it is done or the time runs out (5000 ms by default), and between
// attempts (never before the first) the event loop runs, so timers and sockets are
// served while a record lock or a number is waited for; user input waits for the
// end (see EventWait). While a write transaction is open on this thread, or any
// transaction on the connection given (row locks held on PostgreSQL), the wait only
// sleeps, so no other work runs inside that transaction. Attempts come every
// PollIntervalMs: a wait of five seconds costs the database about fifty
// look-ups, not hundreds.
//
//   RetryLoop loop;
//   const bool done = loop.run([&] { table.edit(); ...; table.post(); return true; });
//
// An attempt that throws RecordLockedError is tried again; with
// retryAnyError() set every DbError is (the edit is the caller's to cancel), but
// a lost connection (ConnectionLostError), which ends the wait at once, and an
// ArchiveFileError, which no wait mends.
// One loop runs at a time per object: a second run() from inside the
// first (through the events it serves) is refused with DbError.
class RetryLoop {
public:
    static constexpr int PollIntervalMs = 100;

    explicit RetryLoop(int timeoutMs = 5000, const Database *db = nullptr);

    void setRetryAnyError(bool on) { m_retryAnyError = on; }
    // True when the attempt finished in time, false when the time ran out.
    bool run(const std::function<bool()> &attempt);
    bool timedOut() const { return m_timedOut; }

private:
    int m_timeoutMs;
    const Database *m_db;
    bool m_retryAnyError = false;
    bool m_running = false;
    bool m_timedOut = false;
};
