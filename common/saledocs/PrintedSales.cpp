/*
 * Finds the sales already printed, for reprinting, and reads the lira-euro rate. The search builds
 * its SQL from the criteria that are set and turns each result row into a record. The selection
 * wraps that search, lets the caller complete the list and reports a database error or an empty
 * result itself.
 */
#include "PrintedSales.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "OperationError.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

// A number of 0 or an invalid date leaves its condition out, so an empty filter lists all printed
// sales. Each condition is added together with its bound value, and the two names must match.
QList<RistampaRiga> CercaDocumentiStampati(Database &db, const RistampaFiltro &filtro)
{
    // The left join keeps sales whose operator is not in T_operatore; their waiter name is then
    // empty.
    QStringList sql {
        QStringLiteral("SELECT V.PROGRESSIVO, V.FRAZIONAMENTO, V.NTAVOLO, "
                       "V.IMPORTONETTO, V.DATAINSERIMENTO, O.DESCRIZIONE AS CAMERIERE"),
        QStringLiteral("FROM VENDITAT V LEFT JOIN T_operatore O ON O.ID = V.OPERATORE"),
        QStringLiteral("WHERE V.DOCUMENTOSTAMPATO = 'S'")};
    QVariantMap p;
    if (filtro.numero != 0) {
        sql << QStringLiteral("AND V.PROGRESSIVO = :NUMERO");
        p.insert(QStringLiteral("NUMERO"), filtro.numero);
    }
    if (filtro.tavolo != 0) {
        sql << QStringLiteral("AND V.NTAVOLO = :TAVOLO");
        p.insert(QStringLiteral("TAVOLO"), filtro.tavolo);
    }
    if (filtro.cameriere != 0) {
        sql << QStringLiteral("AND V.OPERATORE = :CAMERIERE");
        p.insert(QStringLiteral("CAMERIERE"), filtro.cameriere);
    }
    // Starts at midnight: with both dates on 5 May, rows from 5 May 00:00 up to, but not
    // including, 6 May 00:00 are taken.
    if (filtro.dal.isValid()) {
        sql << QStringLiteral("AND V.DATAINSERIMENTO >= :DAL");
        p.insert(QStringLiteral("DAL"), QDateTime(filtro.dal, QTime(0, 0)));
    }
    // The whole last day: up to the next midnight, excluded.
    if (filtro.al.isValid()) {
        sql << QStringLiteral("AND V.DATAINSERIMENTO < :AL");
        p.insert(QStringLiteral("AL"), QDateTime(filtro.al.addDays(1), QTime(0, 0)));
    }
    sql << QStringLiteral("ORDER BY V.DATAINSERIMENTO DESC, V.PROGRESSIVO DESC, V.FRAZIONAMENTO");
    // The limit applies after the descending sort, so it keeps the latest rows. It counts rows, so
    // parts of one sale count separately.
    if (filtro.ultime > 0)
        sql << QStringLiteral("LIMIT %1").arg(filtro.ultime);

    QList<RistampaRiga> righe;
    QSqlQuery q = db.exec(sql.join(QLatin1Char(' ')), p);
    const DbRow row(q);
    while (q.next()) {
        RistampaRiga r;
        r.PROGRESSIVO = row.value(QStringLiteral("PROGRESSIVO")).toInt();
        r.FRAZIONAMENTO = row.value(QStringLiteral("FRAZIONAMENTO")).toInt();
        r.TAVOLO = row.value(QStringLiteral("NTAVOLO")).toInt();
        r.IMPORTONETTO = row.value(QStringLiteral("IMPORTONETTO")).toDouble();
        r.DATAINSERIMENTO = row.timestamp(QStringLiteral("DATAINSERIMENTO"));
        r.DESCRI_CAMERIERE = row.value(QStringLiteral("CAMERIERE")).toString();
        righe << r;
    }
    return righe;
}

// An empty optional means that the reason has already been given through avvisi, so the caller
// need not report it again.
std::optional<QList<RistampaRiga>> SelezionaDocumentiStampati(Database &db,
    const RistampaFiltro &filtro, const RistampaAvvisi &avvisi,
    const std::function<void(QList<RistampaRiga> &)> &completa)
{
    QList<RistampaRiga> righe;
    try {
        righe = CercaDocumentiStampati(db, filtro);
        // Inside the try, so a DbError from the completion is reported like one from the search.
        // It may also change the list, which is checked for emptiness only afterwards.
        if (completa)
            completa(righe);
    } catch (const DbError &e) {
        avvisi.errore(operationMessage(avvisi.modulo, avvisi.operazione,
            QStringLiteral("lettura dei documenti stampati non riuscita"), e));
        return std::nullopt;
    }
    if (righe.isEmpty()) {
        avvisi.errore(QStringLiteral("Dati non trovati"));
        return std::nullopt;
    }
    return righe;
}

// Gives 0 when the row is missing or the rate is null, so a caller must check for 0 before
// dividing by it.
double CambioLireEuro(Database &db)
{
    QSqlQuery c = db.exec(QStringLiteral("SELECT CONVLIREEURO FROM Cliente WHERE ID = 1"));
    return c.next() ? c.value(QStringLiteral("CONVLIREEURO")).toDouble() : 0;
}
