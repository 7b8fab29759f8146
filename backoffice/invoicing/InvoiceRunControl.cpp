#include "InvoiceRunControl.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlQuery>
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

void ClearProvisionalMarks(Database &db)
{
    db.exec(QStringLiteral(
        "UPDATE Venditat SET NR_FATTURATICKET1PRO = NULL, NR_FATTURATICKET2PRO = NULL, "
        "NR_FATTURATICKET3PRO = NULL, NR_FATTURATICKET4PRO = NULL, NR_FATTURABUONOPRO = NULL, "
        "NR_FATTURABADGEPRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL OR "
        "NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT NULL OR "
        "NR_FATTURATICKET4PRO IS NOT NULL OR NR_FATTURABUONOPRO IS NOT NULL OR "
        "NR_FATTURABADGEPRO IS NOT NULL"));
    db.exec(QStringLiteral("UPDATE Versamenti SET NR_FATTURATICKET1PRO = NULL, "
                           "NR_FATTURATICKET2PRO = NULL, NR_FATTURATICKET3PRO = NULL, "
                           "NR_FATTURATICKET4PRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL "
                           "OR NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT "
                           "NULL OR NR_FATTURATICKET4PRO IS NOT NULL"));
    db.exec(QStringLiteral("UPDATE ATTTICKET SET NR_FATTURADITTEPROVV = NULL "
                           "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
    db.exec(QStringLiteral("UPDATE M_CONVENZIONI SET NR_FATTURADITTEPROVV = NULL "
                           "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
}

namespace {
// Moves the provisional number into the definitive field where a provisional header of the
// kind, with that number, is the row's own party's.
void confirmMarks(Database &db, const QString &table, const QString &field,
    const QString &provisional, const QString &party, const QString &kind)
{
    db.exec(QStringLiteral("UPDATE %1 SET %2 = %3, %3 = NULL WHERE %3 IS NOT NULL AND EXISTS "
                           "(SELECT 1 FROM M_FatturaT F WHERE F.FTTIPOELABORAZIONE = 'P' AND "
                           "F.FT_TIPOSTAMPA = :KIND AND F.NUMEROFATTURA = %1.%3 AND "
                           "F.CLIENTE = %1.%4)")
                .arg(table, field, provisional, party),
        {{QStringLiteral("KIND"), kind}});
}
} // namespace

void ConfirmVoucherBadgeMarks(Database &db)
{
    confirmMarks(db, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABUONO"),
        QStringLiteral("NR_FATTURABUONOPRO"), QStringLiteral("CLIENTEBUONO"),
        InvoiceKind::VouchersAndBadges);
    confirmMarks(db, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABADGE"),
        QStringLiteral("NR_FATTURABADGEPRO"), QStringLiteral("CLIENTEBADGE"),
        InvoiceKind::VouchersAndBadges);
}

void ConfirmTicketMarks(Database &db, bool activities)
{
    for (int k = 1; k <= 4; ++k) {
        const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(k);
        const QString company = QStringLiteral("DITTATICKET%1").arg(k);
        confirmMarks(db, QStringLiteral("Versamenti"), field, field + QStringLiteral("PRO"),
            company, InvoiceKind::MealTickets);
        if (!activities)
            confirmMarks(db, QStringLiteral("Venditat"), field, field + QStringLiteral("PRO"),
                company, InvoiceKind::MealTickets);
    }
    if (activities)
        confirmMarks(db, QStringLiteral("ATTTICKET"), QStringLiteral("NR_FATTURADITTE"),
            QStringLiteral("NR_FATTURADITTEPROVV"), QStringLiteral("DITTATICKET"),
            InvoiceKind::MealTickets);
}

QString ProvisionalRunSummary(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTE, SUM(LORDOIVA1) AS TOTALE "
                                         "FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'"));
    const int count = q.next() ? q.value(QStringLiteral("QUANTE")).toInt() : 0;
    if (count == 0)
        return QStringLiteral("Nessuna fattura emessa");
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("Fatture: %1 per un totale di %2")
        .arg(count)
        .arg(italian.toString(q.value(QStringLiteral("TOTALE")).toDouble(), 'f', 2));
}

void ThrowRunFailure(const QString &step, const QString &text, const std::exception &cause)
{
    qWarning().noquote().nospace()
        << step << ": " << text << ": " << QString::fromUtf8(cause.what());
    QString why;
    if (dynamic_cast<const RecordLockedError *>(&cause))
        why = QStringLiteral("un'altra postazione sta modificando gli stessi dati; riprovare "
                             "tra poco");
    else if (dynamic_cast<const KeyViolationError *>(&cause))
        why = QStringLiteral("esiste già una fattura con lo stesso numero");
    else if (dynamic_cast<const DbError *>(&cause))
        why = QStringLiteral("errore del database (il dettaglio è nel registro)");
    else if (const auto *refused = dynamic_cast<const RefusedError *>(&cause))
        why = refused->message();
    else
        why = QStringLiteral("errore imprevisto (il dettaglio è nel registro)");
    throw OperationError(text + QStringLiteral(".\n") + QStringLiteral("Causa: ") + why);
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
