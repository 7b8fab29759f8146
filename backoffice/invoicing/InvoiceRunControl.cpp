#include "InvoiceRunControl.h"

#include "Database.h"
#include "DbError.h"
#include "InvoiceNumbering.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPair>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <optional>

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

struct RunTransaction::Parts {
    explicit Parts(const InvoiceDatabases &dbs)
        : salesWhole(*dbs.sales)
        , sales(*dbs.sales)
    {
        if (!dbs.same()) {
            invoicesWhole.emplace(*dbs.invoices);
            invoices.emplace(*dbs.invoices);
        }
    }
    // Any failure gives up the whole run: no savepoint per statement.
    StatementSavepointsOff salesWhole;
    std::optional<StatementSavepointsOff> invoicesWhole;
    Transaction sales;
    std::optional<Transaction> invoices;
};

RunTransaction::RunTransaction(const InvoiceDatabases &dbs)
    : m_parts(std::make_unique<Parts>(dbs))
{
}

RunTransaction::~RunTransaction() = default;

void RunTransaction::commit()
{
    m_parts->sales.commit();
    if (m_parts->invoices)
        m_parts->invoices->commit();
}

void ClearProvisionalMarks(const InvoiceDatabases &dbs)
{
    dbs.sales->exec(QStringLiteral(
        "UPDATE Venditat SET NR_FATTURATICKET1PRO = NULL, NR_FATTURATICKET2PRO = NULL, "
        "NR_FATTURATICKET3PRO = NULL, NR_FATTURATICKET4PRO = NULL, NR_FATTURABUONOPRO = NULL, "
        "NR_FATTURABADGEPRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL OR "
        "NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT NULL OR "
        "NR_FATTURATICKET4PRO IS NOT NULL OR NR_FATTURABUONOPRO IS NOT NULL OR "
        "NR_FATTURABADGEPRO IS NOT NULL"));
    Database &inv = *dbs.invoices;
    inv.exec(QStringLiteral("UPDATE Versamenti SET NR_FATTURATICKET1PRO = NULL, "
                            "NR_FATTURATICKET2PRO = NULL, NR_FATTURATICKET3PRO = NULL, "
                            "NR_FATTURATICKET4PRO = NULL WHERE NR_FATTURATICKET1PRO IS NOT NULL "
                            "OR NR_FATTURATICKET2PRO IS NOT NULL OR NR_FATTURATICKET3PRO IS NOT "
                            "NULL OR NR_FATTURATICKET4PRO IS NOT NULL"));
    inv.exec(QStringLiteral("UPDATE ATTTICKET SET NR_FATTURADITTEPROVV = NULL "
                            "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
    inv.exec(QStringLiteral("UPDATE M_CONVENZIONI SET NR_FATTURADITTEPROVV = NULL "
                            "WHERE NR_FATTURADITTEPROVV IS NOT NULL"));
}

namespace {
// The open run's provisional headers of a kind: number and party.
QList<QPair<int, int>> provisionalHeaders(Database &db, const QString &kind)
{
    QList<QPair<int, int>> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT NUMEROFATTURA, CLIENTE FROM M_FatturaT WHERE "
                                         "FTTIPOELABORAZIONE = 'P' AND FT_TIPOSTAMPA = :KIND"),
        {{QStringLiteral("KIND"), kind}});
    while (q.next())
        out.append({q.value(QStringLiteral("NUMEROFATTURA")).toInt(),
            q.value(QStringLiteral("CLIENTE")).toInt()});
    return out;
}

// Moves the provisional number into the definitive field on the rows of the party that
// carry the header's number.
void confirmMarks(Database &db, const QString &table, const QString &field,
    const QString &provisional, const QString &party, const QList<QPair<int, int>> &headers)
{
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3, %3 = NULL WHERE %3 = :NUMERO AND "
                                       "%4 = :PARTE")
                            .arg(table, field, provisional, party);
    for (const auto &[number, partyId] : headers)
        db.execCached(
            sql, {{QStringLiteral("NUMERO"), number}, {QStringLiteral("PARTE"), partyId}});
}
} // namespace

void ConfirmVoucherBadgeMarks(const InvoiceDatabases &dbs)
{
    const auto headers = provisionalHeaders(*dbs.invoices, InvoiceKind::VouchersAndBadges);
    confirmMarks(*dbs.sales, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABUONO"),
        QStringLiteral("NR_FATTURABUONOPRO"), QStringLiteral("CLIENTEBUONO"), headers);
    confirmMarks(*dbs.sales, QStringLiteral("Venditat"), QStringLiteral("NR_FATTURABADGE"),
        QStringLiteral("NR_FATTURABADGEPRO"), QStringLiteral("CLIENTEBADGE"), headers);
}

void ConfirmTicketMarks(const InvoiceDatabases &dbs, bool activities)
{
    const auto headers = provisionalHeaders(*dbs.invoices, InvoiceKind::MealTickets);
    for (int k = 1; k <= 4; ++k) {
        const QString field = QStringLiteral("NR_FATTURATICKET%1").arg(k);
        const QString company = QStringLiteral("DITTATICKET%1").arg(k);
        confirmMarks(*dbs.invoices, QStringLiteral("Versamenti"), field,
            field + QStringLiteral("PRO"), company, headers);
        if (!activities)
            confirmMarks(*dbs.sales, QStringLiteral("Venditat"), field,
                field + QStringLiteral("PRO"), company, headers);
    }
    if (activities)
        confirmMarks(*dbs.invoices, QStringLiteral("ATTTICKET"), QStringLiteral("NR_FATTURADITTE"),
            QStringLiteral("NR_FATTURADITTEPROVV"), QStringLiteral("DITTATICKET"), headers);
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

QString RunFailureText(const QString &step, const QString &text, const std::exception &cause)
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
    return text + QStringLiteral(".\nCausa: ") + why;
}

void ThrowRunFailure(const QString &step, const QString &text, const std::exception &cause)
{
    throw OperationError(RunFailureText(step, text, cause));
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

void CheckInvoiceRunDates(const ElaboraFattureParams &params)
{
    if (params.invoiceDate.isValid() && params.movementsDate > params.invoiceDate)
        throw EDataFatture("Attenzione la data di emissione fattura deve essere maggiore o "
                           "uguale alla data dei movimenti");
    if (!params.invoiceDate.isValid())
        throw EDataFatture("ATTENZIONE!!! Data fatture errata o mancante");
}

ProvisionalRunControl::ProvisionalRunControl(const InvoiceDatabases &dbs, Steps steps)
    : m_dbs(dbs)
    , m_steps(std::move(steps))
{
}

InvoiceRunOutcome ProvisionalRunControl::Start(TElaboraFattureUi &ui)
{
    Database &invoices = *m_dbs.invoices;
    if (!HasProvisionalInvoicesOfKind(invoices)) {
        Run(ui, false);
        return InvoiceRunOutcome::Invoiced;
    }
    const QString message = ProvisionalRunMessage(invoices, ProvisionalRunTemplateText);
    if (ui.choose(message, QStringLiteral("Proseguire"), QStringLiteral("Visualizzare i dati"))
        == 0) {
        Run(ui, true);
        return InvoiceRunOutcome::Invoiced;
    }
    PrintProvisionalListing(invoices,
        [&ui](const ProvisionalListingRequest &request) { ui.previewProvisionalListing(request); });
    if (ui.choose(QStringLiteral("Si desidera: "), QStringLiteral("Passare a definitiva"),
            QStringLiteral("Uscire"))
            != 0
        || !ui.confirm(QStringLiteral("Confermi l'elaborazione definitiva?")))
        return InvoiceRunOutcome::LeftOpen;
    if (!HasProvisionalInvoicesOfKind(invoices, m_steps.kind)) {
        ui.message(m_steps.otherKindOpenText);
        return InvoiceRunOutcome::LeftOpen;
    }
    {
        Table numerator(&invoices, QStringLiteral("T_numfatture"));
        if (!NumeratorsConsistent(numerator, *m_dbs.sales, UnifiedNumbering(*m_dbs.sales))) {
            ui.message(InconsistentNumeratorsText);
            return InvoiceRunOutcome::LeftOpen;
        }
    }
    MakeDefinitive(ui);
    return InvoiceRunOutcome::MadeDefinitive;
}

void ProvisionalRunControl::deleteOpenRun(TElaboraFattureUi &ui)
{
    ui.status(QStringLiteral("Eliminazione fatture provvisorie in corso..."));
    Table numerator(m_dbs.invoices, QStringLiteral("T_numfatture"));
    ClearProvisionalNumber(numerator);
    if (m_steps.deleteExtra)
        m_steps.deleteExtra();
    // Every provisional number goes with the run it belonged to, whatever its kind: a run
    // of the other kind thrown away here must not leave its numbers on the rows.
    ClearProvisionalMarks(m_dbs);
    DeleteProvisionalInvoices(*m_dbs.invoices);
}

void ProvisionalRunControl::done(TElaboraFattureUi &ui, const QString &summary)
{
    ui.status(QString());
    ui.information(InvoiceRunSuccessText + QLatin1Char('\n') + summary);
}

void ProvisionalRunControl::DeleteProvisionalRun(TElaboraFattureUi &ui)
{
    try {
        RunTransaction tx(m_dbs);
        deleteOpenRun(ui);
        tx.commit();
    } catch (const std::exception &e) {
        ThrowRunFailure(m_steps.className + QStringLiteral(".DeleteProvisionalRun"),
            QStringLiteral("Eliminazione delle fatture provvisorie non eseguita"), e);
    }
}

void ProvisionalRunControl::Run(TElaboraFattureUi &ui, bool deleteOpenRunFirst)
{
    QString summary;
    try {
        RunTransaction tx(m_dbs);
        if (deleteOpenRunFirst)
            deleteOpenRun(ui);
        else
            // Without an open run no provisional number means anything: one left by an
            // older run must not reach this run's definitive step.
            ClearProvisionalMarks(m_dbs);
        if (m_steps.walk)
            m_steps.walk(ui);
        summary = ProvisionalRunSummary(*m_dbs.invoices);
        tx.commit();
    } catch (const std::exception &e) {
        ui.status(QString());
        ThrowRunFailure(m_steps.className + QStringLiteral(".Elabora"),
            QStringLiteral("Elaborazione interrotta: nessuna fattura è stata registrata"), e);
    }
    done(ui, summary);
}

void ProvisionalRunControl::MakeDefinitive(TElaboraFattureUi &ui)
{
    ui.status(QStringLiteral("Elaborazione in corso..."));
    QString summary;
    try {
        RunTransaction tx(m_dbs);
        Table numerator(m_dbs.invoices, QStringLiteral("T_numfatture"));
        OpenNumerator(numerator);
        const bool unified = UnifiedNumbering(*m_dbs.sales);
        if (!NumeratorsConsistent(numerator, *m_dbs.sales, unified))
            throw RefusedError(InconsistentNumeratorsText);
        ConfirmNumerator(numerator, *m_dbs.sales, unified);
        summary = ProvisionalRunSummary(*m_dbs.invoices);
        if (m_steps.confirmMarks)
            m_steps.confirmMarks();
        m_dbs.invoices->exec(QStringLiteral("UPDATE M_FatturaT SET FTTIPOELABORAZIONE = 'D' "
                                            "WHERE FTTIPOELABORAZIONE = 'P'"));
        ClearProvisionalMarks(m_dbs);
        tx.commit();
    } catch (const std::exception &e) {
        ui.status(QString());
        ThrowRunFailure(m_steps.className + QStringLiteral(".PassaDefinitiva"),
            QStringLiteral("Passaggio a definitiva non eseguito: le fatture restano provvisorie"),
            e);
    }
    done(ui, summary);
}
