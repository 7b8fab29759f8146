/*
 * Answers modal dialogs from timers, which keep firing inside the event loop of a dialog's exec()
 * while the test code that opened it is blocked there. So onNextModal() or an EveryModal has to be
 * set up before the call that opens the dialog. The first serves one dialog and stops, the second
 * keeps polling until it is destroyed.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

namespace ModalDriver {

namespace {
void poll(
    QPointer<QWidget> previous, const std::function<void(QWidget *)> &action, QElapsedTimer started)
{
    QWidget *top = QApplication::activeModalWidget();
    if (top && top != previous && top->isVisible()) {
        // The action may close and delete the dialog; the QPointer then turns null instead of
        // dangling.
        QPointer<QWidget> shown = top;
        action(top);
        // A failed check inside the action must not leave the test waiting forever.
        if (shown && shown->isVisible()) {
            ADD_FAILURE() << "dialog left open: " << shown->metaObject()->className();
            if (auto *dlg = qobject_cast<QDialog *>(shown.data()))
                dlg->done(0);
        }
        return;
    }
    if (started.elapsed() > 20000) {
        ADD_FAILURE() << "no modal dialog opened";
        if (auto *dlg = qobject_cast<QDialog *>(top))
            dlg->done(0);
        return;
    }
    // The timer is copied with its start time, so the 20 seconds cover all the polls together.
    QTimer::singleShot(5, [previous, action, started] { poll(previous, action, started); });
}
} // namespace

void onNextModal(const std::function<void(QWidget *)> &action)
{
    QElapsedTimer started;
    started.start();
    QPointer<QWidget> previous = QApplication::activeModalWidget();
    QTimer::singleShot(0, [previous, action, started] { poll(previous, action, started); });
}

EveryModal::EveryModal(std::function<bool(QWidget *)> action, int limitMs)
    : m_action(std::move(action))
    , m_limitMs(limitMs)
{
    m_started.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
    // Installed on the application, the filter sees the events of its widgets, so a window that
    // closes between two 10 ms polls is still noted in m_seen.
    qApp->installEventFilter(this);
}

EveryModal::~EveryModal()
{
    qApp->removeEventFilter(this);
}

bool EveryModal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal())
            m_seen << QString::fromLatin1(w->metaObject()->className());
    }
    return false;
}

void EveryModal::poll()
{
    QWidget *top = QApplication::activeModalWidget();
    if (!top || !top->isVisible())
        return;
    const QString name = QString::fromLatin1(top->metaObject()->className());
    // The limit counts from construction, not from the moment this window opened.
    if (m_started.elapsed() > m_limitMs) {
        ADD_FAILURE() << "window left open: " << name.toStdString();
        if (auto *dlg = qobject_cast<QDialog *>(top))
            dlg->done(0);
        return;
    }
    // Only the last answered window is remembered: if B opens over an answered A and is answered
    // too, A is offered again once it is back on top. After a false result the window is offered
    // again at the next poll.
    if (top == m_answered)
        return;
    if (m_action(top))
        m_answered = top;
}

void click(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace ModalDriver
