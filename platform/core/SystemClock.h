#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The date and time as the operating system gives them to the process. Every rule
// that depends on "now" (the menu of the day, bookings, order times, numbering by
// year, the takings of today, archiving periods, log stamps) reads them here.
namespace SystemClock {

// The current local date and time.
QDateTime now();
// The current local date.
QDate today();
// The current local time of day.
QTime currentTime();

} // namespace SystemClock

// For tests and benchmarks only, never for a program: while it lives, SystemClock
// reads the instant it was given instead of the operating system's clock, standing
// for a machine whose clock shows that day. Fixed stays on that instant until set()
// or advance() moves it; Running goes on from it at the real pace. When it ends, the
// clock it replaced (the real one, or an enclosing ScopedSystemClock) comes back.
class ScopedSystemClock {
public:
    enum Mode { Fixed, Running };

    explicit ScopedSystemClock(const QDateTime &at, Mode mode = Fixed);
    ~ScopedSystemClock();
    ScopedSystemClock(const ScopedSystemClock &) = delete;
    ScopedSystemClock &operator=(const ScopedSystemClock &) = delete;

    void set(const QDateTime &at);
    void advance(qint64 seconds);

    struct State {
        bool active = false;
        Mode mode = Fixed;
        // Fixed: the instant, in msecs since the epoch; Running: the offset from the
        // real clock, in msecs.
        qint64 msecs = 0;
    };

private:
    State m_previous;
    Mode m_mode;
};
