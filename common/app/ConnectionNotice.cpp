/*
 * Turns the session's reports about single connections into one notice for the whole program. Each
 * report is brought to this object's thread and updates the set of lost ids. Only a change between
 * empty and non-empty goes on to the sink or the bar, and then to the changed signal.
 */
#include "ConnectionNotice.h"

#include "DbError.h"
#include "Session.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

ConnectionNotice::ConnectionNotice(Session &session, Sink sink, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_sink(std::move(sink))
    , m_hide(new QTimer(this))
{
    m_hide->setSingleShot(true);
    m_hide->setInterval(4000);
    connect(m_hide, &QTimer::timeout, this, [this] {
        if (m_bar)
            m_bar->hide();
    });
    // A connection may lose its server on a thread of its own: the notice changes on
    // this object's thread.
    m_observer = m_session.addConnectionObserver(
        [this](const QString &, const QString &connection, bool lost) {
            // Runs at once on this object's thread, otherwise queued; the id and flag are captured
            // by value because a queued call outlives the observer's reference arguments.
            QMetaObject::invokeMethod(
                this, [this, connection, lost] { connectionChanged(connection, lost); },
                Qt::AutoConnection);
        });
}

ConnectionNotice::~ConnectionNotice()
{
    // Unregistered first, so that no later report reaches a half-destroyed object. The bar has no
    // parent widget, so it is deleted here.
    m_session.removeConnectionObserver(m_observer);
    delete m_bar;
}

QString ConnectionNotice::lostText()
{
    return ConnectionLostError::notice();
}

QString ConnectionNotice::restoredText()
{
    return QStringLiteral("Collegamento al database ripristinato");
}

void ConnectionNotice::connectionChanged(const QString &connection, bool lost)
{
    const bool before = !m_lost.isEmpty();
    if (lost)
        m_lost.insert(connection);
    else
        m_lost.remove(connection);
    const bool now = !m_lost.isEmpty();
    // With A lost, B lost, A back, B back, only the first and last steps pass; a repeated report
    // for the same id changes nothing.
    if (before == now)
        return;
    const QString text = now ? lostText() : restoredText();
    show(text, now);
    emit changed(now, text);
}

void ConnectionNotice::show(const QString &text, bool stays)
{
    if (m_sink) {
        m_sink(text);
        return;
    }
    if (!m_bar) {
        m_bar = new QLabel;
        m_bar->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowDoesNotAcceptFocus);
        m_bar->setAttribute(Qt::WA_ShowWithoutActivating);
        m_bar->setAlignment(Qt::AlignCenter);
        m_bar->setMargin(8);
        m_bar->setObjectName(QStringLiteral("ConnectionNoticeBar"));
    }
    m_bar->setText(text);
    m_bar->setStyleSheet(stays
            ? QStringLiteral("QLabel { background: #b00000; color: white; font-weight: bold; }")
            : QStringLiteral("QLabel { background: #006000; color: white; font-weight: bold; }"));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The width is fixed before adjustSize(), which then settles the height for the text.
        m_bar->setFixedWidth(area.width());
        m_bar->adjustSize();
        m_bar->move(area.left(), area.top());
    }
    m_bar->show();
    m_bar->raise();
    // A new loss within 4 seconds of a restoration must cancel the pending hide, or the red bar
    // would vanish while the link is down.
    if (stays)
        m_hide->stop();
    else
        m_hide->start();
}
