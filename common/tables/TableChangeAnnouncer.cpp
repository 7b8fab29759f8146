/*
 * Gathers the ids of changed tables in m_inAttesa and, at commit or at once when no transaction is
 * open, reads each row and tells it on two paths: a local bus message with the packed state, then
 * a database notice with the payload text. A rollback empties the list instead. leggiPayload takes
 * apart what payload puts together.
 */
#include "TableChangeAnnouncer.h"

#include "Database.h"
#include "DbNotices.h"
#include "LocalBus.h"
#include "TableChange.h"
#include "TableStates.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>
#include <utility>

TableChangeAnnouncer &TableChangeAnnouncer::of(Database &db)
{
    // The announcer is a direct child of the connection, so this search finds it again without a
    // registry.
    if (auto *own = db.findChild<TableChangeAnnouncer *>(QString(), Qt::FindDirectChildrenOnly))
        return *own;
    return *new TableChangeAnnouncer(db);
}

TableChangeAnnouncer::TableChangeAnnouncer(Database &db)
    : QObject(&db)
    , m_db(db)
{
    connect(&db, &Database::committed, this, &TableChangeAnnouncer::invia);
    connect(&db, &Database::rolledBack, this, [this] { m_inAttesa.clear(); });
}

void TableChangeAnnouncer::Annuncia(int tavolo)
{
    if (tavolo <= 0)
        return;
    // A table changed several times in one transaction is told once, at the place of its first
    // change.
    if (!m_inAttesa.contains(tavolo))
        m_inAttesa << tavolo;
    if (!m_db.inTransaction())
        invia();
}

void TableChangeAnnouncer::Annuncia(const QList<int> &tavoli)
{
    for (int t : tavoli) {
        if (t > 0 && !m_inAttesa.contains(t))
            m_inAttesa << t;
    }
    if (!m_db.inTransaction())
        invia();
}

QString TableChangeAnnouncer::busProprio()
{
    try {
        return LocalBus::folder();
    } catch (const std::exception &) {
        // No bus folder: the notice names none, and its sending tells the failure.
        return QString();
    }
}

QString TableChangeAnnouncer::payload(int tavolo)
{
    // Host and bus go in through one arg call, so a "%4" inside the host name is not taken for a
    // placeholder.
    return QStringLiteral("%1;%2;%3;%4")
        .arg(tavolo)
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName(), busProprio());
}

bool TableChangeAnnouncer::leggiPayload(const QString &testo, Notizia *notizia)
{
    // "5;812;CASSA;a;b" splits into five parts: table 5, process 812, host CASSA and bus "a;b". An
    // empty bus still leaves a fourth, empty part.
    QStringList parti = testo.split(QLatin1Char(';'));
    if (parti.size() < 4)
        return false;
    bool ok = false;
    const int tavolo = parti.at(0).toInt(&ok);
    if (!ok || tavolo <= 0)
        return false;
    notizia->tavolo = tavolo;
    notizia->pid = parti.at(1).toLongLong();
    notizia->host = parti.at(2);
    // A folder's name may hold the separator too.
    notizia->bus = parti.mid(3).join(QLatin1Char(';'));
    return true;
}

void TableChangeAnnouncer::invia()
{
    // Emptied before the sending starts: after an exception the tables not yet told are not kept
    // for another try.
    const QList<int> tavoli = std::exchange(m_inAttesa, {});
    if (tavoli.isEmpty())
        return;
    try {
        if (m_msgId == 0)
            m_msgId = TableChange::messageId();
        for (int tavolo : tavoli) {
            Database::Statement q = m_db.execCached(
                QStringLiteral("SELECT FL_STATO, NR_COPERTI, NR_POSTI_UNIONE FROM T_tavolo "
                               "WHERE ID = :ID"),
                {{QStringLiteral("ID"), tavolo}});
            qint32 stato = 0;
            // A table without a row is still told, with state 0.
            if (q->next())
                stato = TableChange::PackTableState(
                    int(TableStateCode(q->value(QStringLiteral("FL_STATO")).toString().trimmed())),
                    q->value(QStringLiteral("NR_COPERTI")).toInt(),
                    q->value(QStringLiteral("NR_POSTI_UNIONE")).toInt());
            TableChange::postStationChange(m_msgId, tavolo, stato);
            DbNotices::send(m_db, noticeName(), payload(tavolo));
        }
    } catch (const std::exception &e) {
        qWarning("TableChangeAnnouncer: cambio dei tavoli non annunciato: %s", e.what());
    }
}
