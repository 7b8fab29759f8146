/*
 * Carries short notices over PostgreSQL's NOTIFY and LISTEN. Sender and listener meet because both
 * build the channel name with channel(), so a change there must reach every program at once. A
 * Listener subscribes when constructed and again each time the database reports its link restored;
 * on another engine it stays silent.
 */
#include "DbNotices.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlDriver>

bool DbNotices::available(const Database &db)
{
    return db.driver() == DriverKind::Postgres;
}

QString DbNotices::channel(const Database &db, const QString &name)
{
    // An identifier of lower-case letters, digits and underscores needs no quoting.
    QString c = name + QLatin1Char('_') + db.schema();
    // "stock-new" on schema "pos" becomes "stock_new_pos"; names differing just in such characters
    // share a channel.
    for (QChar &ch : c) {
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128))
            ch = QLatin1Char('_');
    }
    // PostgreSQL limits identifiers to 63 bytes; after the loop each character is one byte.
    return c.toLower().left(63);
}

void DbNotices::send(Database &db, const QString &name, const QString &payload)
{
    if (!available(db))
        return;
    db.execPositionalCached(QStringLiteral("SELECT pg_notify(?, ?)"), {channel(db, name), payload});
}

DbNotices::Listener::Listener(Database &db, const QString &name, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_channel(channel(db, name))
{
    if (!available(db))
        return;
    // A link that came back is a new session: its LISTEN is said again.
    connect(&db, &Database::connectionRestored, this, &Listener::subscribe);
    subscribe();
}

void DbNotices::Listener::subscribe()
{
    QSqlDriver *driver = m_db.connection().driver();
    if (!driver)
        return;
    connect(driver, &QSqlDriver::notification, this,
        [this](const QString &channel, QSqlDriver::NotificationSource source,
            const QVariant &payload) {
            // The driver signals notices for all its subscribed channels, so other listeners'
            // notices are dropped here.
            if (channel == m_channel)
                emit notice(payload.toString(), source == QSqlDriver::SelfSource);
        });
    m_listening = driver->subscribeToNotification(m_channel);
    if (!m_listening)
        qWarning("DbNotices: ascolto del canale %s non riuscito", qPrintable(m_channel));
}

DbNotices::Listener::~Listener()
{
    // With the link gone, the server session and its LISTEN have ended too.
    if (!m_listening || m_db.connectionLost() || !m_db.isOpen())
        return;
    closeInDestructor("DbNotices::Listener", [this] {
        if (QSqlDriver *driver = m_db.connection().driver())
            driver->unsubscribeFromNotification(m_channel);
    });
}
