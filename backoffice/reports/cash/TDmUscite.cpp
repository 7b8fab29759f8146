/*
 * Keeps the editable register of cash movements: it opens the table on recent rows and hooks its
 * insert and post events to fill the fields the user does not type. An insert runs through two
 * events that share the next code, and a post sets the movement's time before the audit stamp.
 * Till and operator names are cached once, at construction.
 */
#include "TDmUscite.h"

#include "AuditStamp.h"
#include "Database.h"
#include "SystemClock.h"
#include "Table.h"

#include <QSqlQuery>

namespace {
QHash<int, QString> descriptions(Database *db, const QString &table)
{
    QHash<int, QString> out;
    QSqlQuery q = db->exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM %1").arg(table));
    while (q.next())
        out.insert(q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString());
    return out;
}
} // namespace

TDmUscite::TDmUscite(Database *db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_uscite(std::make_unique<Table>(db, QStringLiteral("M_USCITE")))
{
    m_tills = descriptions(db, QStringLiteral("TAB_CASS"));
    m_operators = descriptions(db, QStringLiteral("T_operatore"));
    auto &e = m_uscite->events();
    // The code is worked out before the new row exists and written after: with 41 as the highest
    // code, the row gets 42.
    e.beforeInsert = [this](Dataset &) { m_nextCode = MaxCodice() + 1; };
    e.afterInsert = [this](Dataset &d) {
        d.setValue(QStringLiteral("ID_CODICE"), m_nextCode);
        d.setValue(QStringLiteral("CD_CAUSALE"), QStringLiteral("U"));
        d.setValue(QStringLiteral("FL_LIRE_EURO"), QStringLiteral("E"));
    };
    e.beforePost = [this](Dataset &d) {
        // Without a movement source DT_MOV is left as it is. If the source throws, the audit stamp
        // is not reached.
        if (m_movement)
            d.setValue(QStringLiteral("DT_MOV"), m_movement());
        AuditStamp::stamp(d);
    };
    m_uscite->setIndexFieldNames(QStringLiteral("ID_CODICE"));
    // The register grows every day: it shows this year's and last year's movements; the
    // print reads any period through its own query.
    m_uscite->setLoadCondition(QStringLiteral("DT_MOV >= ?"),
        {QDateTime(QDate(SystemClock::today().year() - 1, 1, 1), QTime(0, 0))});
    // Opened last, so the handlers, the order and the load condition are already in place when the
    // rows are read.
    m_uscite->open();
}

TDmUscite::~TDmUscite() = default;

int TDmUscite::MaxCodice() const
{
    // MAX over an empty table still returns one row, holding NULL; toInt makes it 0, so the first
    // movement gets code 1.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT MAX(ID_CODICE) AS MAXCODICE FROM M_USCITE"));
    return q.next() ? q.value(QStringLiteral("MAXCODICE")).toInt() : 0;
}
