/*
 * Stores the balloon settings and, while a TBalloonHint is active, answers the application's
 * tool-tip events with a balloon window. An event filter on qApp catches the tool-tip event, has
 * the window place and show itself, and starts a single-shot timer. The timer, a leave event of
 * the hinted widget, a mouse press or deactivation hides the window again. The window takes its
 * settings from the object in g_current, which need not be the one whose filter caught the event.
 */
#include "TBalloonBase.h"

#include "TBalloonWindow.h"
#include "Visual3D.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

TBalloonBase::TBalloonBase(QObject *parent)
    : QObject(parent)
    , m_color(SysColor::infoBk())
    , m_font(QApplication::font())
    , m_fontColor(SysColor::windowText())
{
}

void TBalloonBase::setMaxWidth(int w)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const int screenWidth = s ? s->geometry().width() : w;
    // Negative values pass unchanged, as they are divisors: -4 stays -4. On a screen 1920 wide,
    // 3000 becomes 1920.
    m_maxWidth = qMin(w, screenWidth);
}

namespace {
// A QPointer, so it turns null when that component is destroyed, even if an older one still
// exists.
QPointer<TBalloonHint> g_current;
}

TBalloonHint::TBalloonHint(QObject *parent)
    : TBalloonBase(parent)
{
    g_current = this;
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(HintHidePause);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        if (m_window)
            m_window->hide();
    });
    setActive(true);
}

TBalloonHint::~TBalloonHint()
{
    setActive(false);
    delete m_window;
}

TBalloonHint *TBalloonHint::current()
{
    return g_current;
}

void TBalloonHint::setActive(bool v)
{
    if (v == m_active)
        return;
    m_active = v;
    // The application's tool-tip events come here instead of to the standard hint window.
    if (v)
        qApp->installEventFilter(this);
    else {
        qApp->removeEventFilter(this);
        if (m_window)
            m_window->hide();
    }
}

bool TBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const QString text = w->toolTip();
        if (text.isEmpty())
            return false;
        QToolTip::hideText();
        if (!m_window)
            m_window = new TBalloonHintWindow;
        m_window->ActivateHint(static_cast<QHelpEvent *>(event)->globalPos(), text);
        // ActivateHint may decline to show, so the widget and the timer are set only when a
        // balloon is up.
        if (m_window->isVisible()) {
            m_hintWidget = w;
            m_hideTimer.start();
        }
        return true;
    }
    // As the application's own hints: gone when the mouse leaves the control, a button is
    // pressed or the hint has been shown for the hide pause.
    case QEvent::Leave:
        if (watched == m_hintWidget && m_window)
            m_window->hide();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (m_window && m_window->isVisible())
            m_window->hide();
        return false;
    default:
        return false;
    }
}
