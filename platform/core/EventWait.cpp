/*
 * Holds the caller for a time, or until a condition is true, while the application's thread goes
 * on serving its events. forMs, until and untilOrSleep all end in wait, which chooses between
 * serveUntil, a nested event loop that keeps user input back, and sleepUntil, which serves
 * nothing. The choice depends on the thread and on its count of open transactions, which opened
 * and closed must keep in balance.
 */
#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

namespace {

thread_local int t_openTransactions = 0;
// A count and not a flag, because an event served by one wait may start another wait inside it.
thread_local int t_serving = 0;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The event loop of a wait runs with ExcludeUserInputEvents, which keeps the input
// of the window system queued. Input sent or posted by the program itself meanwhile
// (a synthesized click) is held here and posted again, in order, when the wait ends.
class InputHold : public QObject {
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override
    {
        // Once the filter is gone, the held events are posted in their order of arrival. A
        // receiver deleted meanwhile reads as null and its event is freed with m_held; postEvent
        // takes ownership of the others. When waits nest, the outer hold catches the reposted
        // events again, so they stay back until the outermost wait ends.
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[receiver, event] : m_held) {
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        }
    }
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!isUserInput(event->type()) || receiver->thread() != thread())
            return false;
        // The event belongs to its sender and does not outlast this delivery, so a clone is kept.
        m_held.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

bool sleepUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline, int sliceMs)
{
    for (;;) {
        if (done && done())
            return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        // The last sleep is cut to the time left, and the condition is asked once more after it:
        // with 25 ms and slices of 10, the looks fall at about 0, 10, 20 and 25 ms.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, sliceMs)));
    }
}

bool serveUntil(const std::function<bool()> &done, const QDeadlineTimer &deadline, int sliceMs)
{
    if (done && done())
        return true;
    if (deadline.hasExpired())
        return false;
    InputHold hold;
    ++t_serving;
    const auto served = qScopeGuard([] { --t_serving; });
    QEventLoop loop;
    bool reached = false;
    QTimer look;
    look.setInterval(qMax(1, sliceMs));
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done && done()) {
            reached = true;
            loop.quit();
        } else if (deadline.hasExpired()) {
            loop.quit();
        }
    });
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, [&] {
        // A last look at the deadline, so a condition that came true since the last slice still
        // counts.
        reached = done && done();
        loop.quit();
    });
    end.start(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
    // Without a condition there is nothing to look at, and only the end timer stops the loop.
    if (done)
        look.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reached;
}

bool wait(const std::function<bool()> &done, int ms, int sliceMs, bool transactionAllowed)
{
    const QDeadlineTimer deadline(qMax(0, ms), Qt::PreciseTimer);
    const bool inTransaction = t_openTransactions > 0;
    if (!transactionAllowed) {
        Q_ASSERT_X(!inTransaction, "EventWait", "a wait inside an open transaction");
        if (inTransaction)
            qWarning("EventWait: attesa con una transazione aperta, nessun evento servito");
    }
    QCoreApplication *app = QCoreApplication::instance();
    // The nested loop runs only on the application object's own thread; any other thread sleeps,
    // as does a wait inside a transaction.
    if (inTransaction || !app || app->thread() != QThread::currentThread())
        return sleepUntil(done, deadline, qMax(1, sliceMs));
    return serveUntil(done, deadline, sliceMs);
}

} // namespace

void EventWait::forMs(int ms)
{
    wait({}, ms, ms, false);
}

bool EventWait::serving()
{
    return t_serving > 0;
}

bool EventWait::until(const std::function<bool()> &done, int ms, int sliceMs)
{
    return wait(done, ms, sliceMs, false);
}

bool EventWait::untilOrSleep(const std::function<bool()> &done, int ms, int sliceMs)
{
    return wait(done, ms, sliceMs, true);
}

void OpenTransactions::opened()
{
    ++t_openTransactions;
}

void OpenTransactions::closed()
{
    // The count stops at zero. At -1, the next opened() would bring it to 0 and a wait would serve
    // events inside that transaction.
    if (t_openTransactions > 0)
        --t_openTransactions;
}

int OpenTransactions::count()
{
    return t_openTransactions;
}
