/*
 * Reads the event log through a single Query that is closed and reopened for every new filter.
 * Aggiorna turns the filter into SQL conditions with bound parameters, and openWith runs them. The
 * last statement that opened is remembered with its parameters, so that a failing one can be
 * replaced by it. The answer text is worked out row by row from the stored result number.
 */
#include "TDmViewLog.h"

#include "ControlsOff.h"
#include "Database.h"
#include "Query.h"

#include <QStringList>
#include <QtDebug>

namespace {
const QString kSelect = QStringLiteral(
    "SELECT ID, DT_MESSAGGIO, CT_CASSA, DD_PROCEDURA, FL_ERRORE, DD_MESSAGGIO, CD_MODALRESULT "
    "FROM M_LOG");
}

TDmViewLog::TDmViewLog(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_log(std::make_unique<Query>(cuvoro))
{
    setObjectName(QStringLiteral("DmViewLog"));
    m_log->setObjectName(QStringLiteral("TblLog"));
    m_log->addCalculatedField(QStringLiteral("RISPOSTA"), FieldKind::Alpha, 10);
    // A null CD_MODALRESULT converts to 0, for which RispostaText gives an empty answer.
    m_log->events().onCalcFields = [](Dataset &ds) {
        ds.setValue(QStringLiteral("RISPOSTA"),
            RispostaText(ds.value(QStringLiteral("CD_MODALRESULT")).toInt()));
    };
}

TDmViewLog::~TDmViewLog() = default;

QString TDmViewLog::RispostaText(int modalResult)
{
    static const char *const texts[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "YES", "NO"};
    // Keeps the index inside the array: 1 reads texts[0], "OK", and 7 reads texts[6], "NO", while
    // 0 or 8 gives an empty string.
    if (modalResult < 1 || modalResult > 7)
        return {};
    return QString::fromLatin1(texts[modalResult - 1]);
}

void TDmViewLog::SetPeriod(
    Filter &filter, const QDate &dal, const QTime &oraIni, const QDate &al, const QTime &oraFine)
{
    // One invalid date is enough to drop the whole period; Aggiorna then falls back to the latest
    // rows.
    if (!dal.isValid() || !al.isValid()) {
        filter.from = filter.until = QDateTime();
        return;
    }
    filter.from = QDateTime(dal, QTime(oraIni.hour(), oraIni.minute(), 0));
    filter.until = QDateTime(al, QTime(oraFine.hour(), oraFine.minute(), 59, 999));
}

void TDmViewLog::openWith(const QString &sql, const QVariantMap &params)
{
    Query &q = *m_log;
    q.close();
    q.setSql(sql);
    // The set of parameters changes with the filter, so values left from the previous statement,
    // such as CASSA, must go before the new ones are set.
    q.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

void TDmViewLog::Aggiorna(const Filter &filter)
{
    QStringList where;
    QVariantMap params;
    if (filter.from.isValid() && filter.until.isValid()) {
        // Up to the end of the last second, its fractions included.
        const QTime end = filter.until.time();
        where << QStringLiteral("DT_MESSAGGIO >= :DAL AND DT_MESSAGGIO < :FINO");
        params.insert(QStringLiteral("DAL"), filter.from);
        // An end of 18:30:59.999 is cut to 18:30:59 and moved on to 18:31:00, which the "<"
        // excludes. At 23:59:59 the added second carries into the next day.
        params.insert(QStringLiteral("FINO"),
            QDateTime(filter.until.date(), QTime(end.hour(), end.minute(), end.second()))
                .addSecs(1));
    } else {
        // Without a period the latest rows only: the log grows every day the venue
        // trades, and IDs run one after the other, so the key bounds the read.
        where << QStringLiteral("ID > (SELECT COALESCE(MAX(ID), 0) FROM M_LOG) - :RIGHE");
        // With a highest ID of 12000 this reads IDs 7001 to 12000. The conditions added below
        // narrow those rows further; they do not reach back for older ones.
        params.insert(QStringLiteral("RIGHE"), RigheSenzaPeriodo);
    }
    // Tests whether a cash desk was given, not its number, so desk 0 can be asked for too.
    if (filter.cassa) {
        where << QStringLiteral("CT_CASSA = :CASSA");
        params.insert(QStringLiteral("CASSA"), *filter.cassa);
    }
    if (!filter.procedura.isEmpty()) {
        where << QStringLiteral("DD_PROCEDURA = :PROCEDURA");
        params.insert(QStringLiteral("PROCEDURA"), filter.procedura);
    }
    if (filter.tipo != Tipo::Tutti) {
        where << QStringLiteral("FL_ERRORE = :ERRORE");
        params.insert(QStringLiteral("ERRORE"),
            filter.tipo == Tipo::Errori ? QStringLiteral("E") : QStringLiteral("W"));
    }
    QString sql = kSelect;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");

    Query &q = *m_log;
    // Lives to the end of the function, so it also spans the reopening of the old statement after
    // a failure.
    const ControlsOff off(q);
    try {
        openWith(sql, params);
    } catch (...) {
        // The rows shown before come back; the error goes on.
        if (!m_lastSql.isEmpty()) {
            // A std::exception raised while restoring is just logged, so that the throw below
            // still passes on the error of the new filter.
            try {
                openWith(m_lastSql, m_lastParams);
            } catch (const std::exception &e) {
                qWarning().noquote() << "TDmViewLog.Aggiorna:" << e.what();
            }
        }
        throw;
    }
    // Reached after a successful open, so a failed filter never becomes the statement to go back
    // to.
    m_lastSql = sql;
    m_lastParams = params;
}
