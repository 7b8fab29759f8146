#include "InvoiceRunControl.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasRow(Database &db, const QString &sql, const QVariantMap &params = {})
{
    Database::Statement q = db.execCached(sql, params);
    return q->next();
}
} // namespace

QList<int> ParseIdList(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype from = 0;
    qsizetype to = t.size();
    while (from < to && !isDigit(t.at(from)))
        ++from;
    while (to > from && !isDigit(t.at(to - 1)))
        --to;
    QList<int> ids;
    if (from >= to)
        return ids;
    for (const QString &piece : t.mid(from, to - from).split(QLatin1Char(','))) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        if (ok)
            ids.append(n);
    }
    return ids;
}

QString NormalizeIdList(QString &text)
{
    const QList<int> ids = ParseIdList(text);
    if (ids.isEmpty())
        return QString();
    QStringList pieces;
    for (int id : ids)
        pieces << QString::number(id);
    text = QLatin1Char('(') + pieces.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}

bool IdListContains(const QString &list, int number)
{
    const QString wanted = QString::number(number);
    for (const QString &piece : list.split(QLatin1Char(','))) {
        if (piece.trimmed() == wanted)
            return true;
    }
    return false;
}

bool IdListSelects(const QList<int> &ids, bool exclusion, int party)
{
    if (ids.isEmpty())
        return true;
    return ids.contains(party) != exclusion;
}

QString IdListCondition(const QList<int> &ids, bool exclusion)
{
    QStringList pieces;
    for (int id : ids)
        pieces << QString::number(id);
    return (exclusion ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("))
        + pieces.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool OpenOnInvoiceDatabase(Query &query, Database *invoiceDb)
{
    try {
        query.close();
        query.setDatabase(invoiceDb);
        query.open();
        return true;
    } catch (const DbError &) {
        query.close();
        return false;
    }
}

bool QueryHasRows(Query &query)
{
    try {
        query.close();
        query.open();
        return !query.isEmpty();
    } catch (const DbError &) {
        query.close();
        return false;
    }
}

bool HasProvisionalInvoicesOfKind(Database &db, const QString &kind)
{
    if (kind.isEmpty())
        return hasRow(db,
            QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                           "LIMIT 1"));
    return hasRow(db,
        QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                       "AND FT_TIPOSTAMPA = :FT_TIPOSTAMPA LIMIT 1"),
        {{QStringLiteral("FT_TIPOSTAMPA"), kind}});
}

int CountDefinitiveInvoices(Database &db, const QString &kind, const QString &list, bool exclusion,
    const QDate &invoiceDate)
{
    const QList<int> ids = ParseIdList(list);
    if (ids.isEmpty() || exclusion)
        return 0;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTE FROM M_FatturaT "
                                             "WHERE FTTIPOELABORAZIONE = 'D' "
                                             "AND FT_TIPOSTAMPA = :KIND AND DATAOPERAZIONE = :DATA "
                                             "AND CLIENTE")
                + IdListCondition(ids, false),
            {{QStringLiteral("KIND"), kind}, {QStringLiteral("DATA"), invoiceDate}});
        return q.next() ? q.value(QStringLiteral("QUANTE")).toInt() : 0;
    } catch (const DbError &) {
        return 0;
    }
}

bool NoSaleTicketsLeft(Database &db, const QDate &movementsDate)
{
    try {
        return !hasRow(db,
            QStringLiteral("SELECT PROGRESSIVO FROM Venditat "
                           "WHERE (NUMERORICEVUTA <> 0 OR TIPODOCUMENTO = 'SC') "
                           "AND ((DITTATICKET1 <> 0 AND NR_FATTURATICKET1 IS NULL) "
                           "OR (DITTATICKET2 <> 0 AND NR_FATTURATICKET2 IS NULL) "
                           "OR (DITTATICKET3 <> 0 AND NR_FATTURATICKET3 IS NULL) "
                           "OR (DITTATICKET4 <> 0 AND NR_FATTURATICKET4 IS NULL)) "
                           "AND IMPTICKET <> 0 AND DATAEMISSIONEDOC <= :DATAEMISSIONEDOC LIMIT 1"),
            {{QStringLiteral("DATAEMISSIONEDOC"),
                QDateTime(movementsDate.addDays(1), QTime(0, 0))}});
    } catch (const DbError &) {
        return false;
    }
}

bool NoActivityTicketsLeft(Database &db, const QDate &movementsDate)
{
    try {
        return !hasRow(db,
            QStringLiteral("SELECT ANNO FROM ATTTICKET WHERE NR_FATTURADITTE IS NULL "
                           "AND (ANNO < :ANNO OR (ANNO = :ANNO AND MESE < :MESE) "
                           "OR (ANNO = :ANNO AND MESE = :MESE AND GIORNO <= :GIORNO)) LIMIT 1"),
            {{QStringLiteral("ANNO"), movementsDate.year()},
                {QStringLiteral("MESE"), movementsDate.month()},
                {QStringLiteral("GIORNO"), movementsDate.day()}});
    } catch (const DbError &) {
        return false;
    }
}

void DeleteProvisionalInvoices(
    Database &db, const QString &statusText, const std::function<void(QString)> &status)
{
    if (status)
        status(statusText);
    Query list(&db);
    list.setSql(QStringLiteral("SELECT CLIENTE, DATAOPERAZIONE, NUMEROFATTURA, ANNO "
                               "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'"));
    list.open();
    for (list.first(); !list.eof(); list.next()) {
        const QVariantMap key {
            {QStringLiteral("NUMEROFATTURA"), list.value(QStringLiteral("NUMEROFATTURA"))},
            {QStringLiteral("DATAOPERAZIONE"), list.value(QStringLiteral("DATAOPERAZIONE"))},
            {QStringLiteral("ANNO"), list.value(QStringLiteral("ANNO"))},
        };
        db.exec(QStringLiteral("DELETE FROM M_FatturaD WHERE NUMEROFATTURA = :NUMEROFATTURA "
                               "AND DATAOPERAZIONE = :DATAOPERAZIONE AND ANNO = :ANNO"),
            key);
        db.exec(QStringLiteral("DELETE FROM M_FatturaT WHERE NUMEROFATTURA = :NUMEROFATTURA "
                               "AND DATAOPERAZIONE = :DATAOPERAZIONE AND ANNO = :ANNO"),
            key);
    }
}

namespace {
// The first provisional header in the order ANNO, NUMEROFATTURA, CLIENTE.
bool firstProvisional(Database &db, QString *kind, QDate *date)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT CLIENTE, DATAOPERAZIONE, NUMEROFATTURA, ANNO, FT_TIPOSTAMPA "
                            "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P' "
                            "ORDER BY ANNO, NUMEROFATTURA, CLIENTE"));
    try {
        q.open();
    } catch (const DbError &) {
        q.close();
        return false;
    }
    if (q.isEmpty())
        return false;
    q.first();
    *kind = q.value(QStringLiteral("FT_TIPOSTAMPA")).toString();
    *date = q.value(QStringLiteral("DATAOPERAZIONE")).toDate();
    return true;
}
} // namespace

QString ProvisionalRunMessage(Database &db, const QString &templ)
{
    QString kind;
    QDate date;
    QString name;
    if (firstProvisional(db, &kind, &date)) {
        if (kind == InvoiceKind::VouchersAndBadges)
            name = QStringLiteral("Buoni\\Badge");
        else if (kind == InvoiceKind::MealTickets)
            name = QStringLiteral("Ticket");
        else if (kind == InvoiceKind::Agreements)
            name = QStringLiteral("Convenzioni");
    }
    QString text = templ;
    const qsizetype at = text.indexOf(QLatin1String("%F"));
    if (at >= 0)
        text.replace(at, 2, name);
    return text;
}

void PrintProvisionalListing(Database &db, const ProvisionalListingPrinter &printer)
{
    QString kind;
    QDate date;
    if (!printer || !firstProvisional(db, &kind, &date))
        return;
    ProvisionalListingRequest request;
    request.dateFrom = date;
    request.dateTo = date;
    request.kind = kind;
    printer(request);
}
