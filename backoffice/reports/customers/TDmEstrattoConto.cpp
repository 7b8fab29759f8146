/*
 * Builds the movement lists for a single account statement and for a general listing of customers.
 * Both start from load(), which turns sold documents and payments into one list of movements
 * carrying the customer's name and relationship. ApriEstratto then groups them by customer and can
 * add a running balance, while ApriListato puts them in time order and marks those already in the
 * journal. Each call replaces the rows of the one before, and a database error empties them before
 * it is passed on.
 */
#include "TDmEstrattoConto.h"

#include "CustomerMovements.h"
#include "Database.h"
#include "DbError.h"
#include "DbRow.h"

#include <QSqlQuery>
#include <algorithm>

TDmEstrattoConto::TDmEstrattoConto(Database &db)
    : m_db(db)
{
}

// Applies to one customer the rule ApriEstratto applies to its rows: an affiliated or blank
// relationship is excluded. A code missing from Tab_cli returns false.
bool TDmEstrattoConto::IsExcludedCustomer(int cliente) const
{
    QSqlQuery sys = m_db.exec(QStringLiteral("SELECT RAPPCONVENZIONATO FROM Cliente ORDER BY ID"));
    const QString affiliated
        = sys.next() ? sys.value(QStringLiteral("RAPPCONVENZIONATO")).toString() : QString();
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT RAPPORTO FROM Tab_cli WHERE ID = :ID"),
        {{QStringLiteral("ID"), cliente}});
    if (!q.next())
        return false;
    const QString rapporto = q.value(QStringLiteral("RAPPORTO")).toString();
    return rapporto == affiliated || rapporto.isEmpty();
}

// Fills m_rows with documents first and payments after them, unsorted; the callers filter and
// sort. It also sets m_affiliated, which their filters need. A valid `limit` cuts off movements
// from that moment on.
void TDmEstrattoConto::load(const TDatiStampaEstrattoConto &d, bool tickets, const QDateTime &limit)
{
    m_rows.clear();
    const CustomerRegister customers = CustomerRegister::read(m_db);
    m_affiliated = customers.affiliated;

    // The end is the midnight after DataFine and is itself excluded: for a period ending on 10
    // March, a sale at 23:59:59 counts and one at 00:00 on the 11th does not.
    QVariantMap p {{QStringLiteral("DAL"), QDateTime(d.DataInizio, QTime(0, 0))},
        {QStringLiteral("AL"), QDateTime(d.DataFine.addDays(1), QTime(0, 0))}};
    QString docWhere = QStringLiteral("DATAINSERIMENTO >= :DAL AND DATAINSERIMENTO < :AL");
    QString payWhere = QStringLiteral("DATAORAINSERIMENTO >= :DAL AND DATAORAINSERIMENTO < :AL");
    // Both queries share one parameter map, so a placeholder added to one condition is added to
    // the other as well. Without a chosen customer, rows with code 0 are left out.
    if (d.CodCliente != 0) {
        docWhere += QStringLiteral(" AND CLIENTEBADGE = :CLIENTE");
        payWhere += QStringLiteral(" AND IDCLIENTE = :CLIENTE");
        p.insert(QStringLiteral("CLIENTE"), d.CodCliente);
    } else {
        docWhere += QStringLiteral(" AND CLIENTEBADGE <> 0");
        payWhere += QStringLiteral(" AND IDCLIENTE <> 0");
    }
    if (limit.isValid()) {
        docWhere += QStringLiteral(" AND DATAINSERIMENTO < :LIMITE");
        payWhere += QStringLiteral(" AND DATAORAINSERIMENTO < :LIMITE");
        p.insert(QStringLiteral("LIMITE"), limit);
    }
    if (d.TipoOperazione == 1)
        docWhere += QStringLiteral(" AND TIPODOCUMENTO = 'RI'");
    else if (d.TipoOperazione == 2)
        docWhere += QStringLiteral(" AND TIPODOCUMENTO = 'FA'");
    // The paid or unpaid choice narrows the documents only; payments have no closing date and are
    // read regardless.
    if (d.TipoPagamento == 1)
        docWhere += QStringLiteral(" AND DATA_CHIUSURA IS NOT NULL");
    else if (d.TipoPagamento == 2)
        docWhere += QStringLiteral(" AND DATA_CHIUSURA IS NULL");

    // The customer's name and relationship, and the movement into the listing.
    auto fill = [&](EstrattoMovimento &m) {
        // A code missing from the register gets an empty name and relationship.
        m.RAGIONESOCIALE = customers.name(m.CLIENTE);
        m.TIPO_CLIENTE = customers.relationship(m.CLIENTE);
        m_rows << m;
    };
    // Operation 0 reads documents and payments, 1 receipts, 2 invoices and 3 payments alone.
    if (d.TipoOperazione < 3) {
        readMovements(m_db,
            QStringLiteral("SELECT CLIENTEBADGE, TIPODOCUMENTO, NUMERORICEVUTA, NUMEROFATTURA, "
                           "DATAINSERIMENTO, IMPBADGE, DATA_CHIUSURA FROM Venditat WHERE ")
                + docWhere,
            p, readDocumentMovement<EstrattoMovimento>, [&](const DbRow &c, EstrattoMovimento &m) {
                m.DATA_PAG = c.date(QStringLiteral("DATA_CHIUSURA"));
                fill(m);
            });
    }
    if (d.TipoOperazione == 0 || d.TipoOperazione == 3) {
        readMovements(m_db,
            QStringLiteral("SELECT IDCLIENTE, DATAORAINSERIMENTO, CONTANTI, IMPTICKET, SCONTO FROM "
                           "Versamenti WHERE ")
                + payWhere,
            p, readPaymentMovement<EstrattoMovimento>, [&](const DbRow &c, EstrattoMovimento &m) {
                // Ticket amounts are read for the statement but not for the listing, which passes
                // false.
                if (tickets)
                    m.AVERE_T = c.number(QStringLiteral("IMPTICKET"));
                fill(m);
            });
    }
}

void TDmEstrattoConto::ApriEstratto(const TDatiStampaEstrattoConto &d)
{
    m_opening.clear();
    try {
        load(d, true, {});
        // Movements of customers missing from Tab_cli have a blank relationship, so they go too.
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                         [this](const EstrattoMovimento &m) {
                             return m.TIPO_CLIENTE == m_affiliated || m.TIPO_CLIENTE.isEmpty();
                         }),
            m_rows.end());
        // Stable, so a document and a payment of the same customer and instant keep their loading
        // order, document first.
        std::stable_sort(m_rows.begin(), m_rows.end(),
            [](const EstrattoMovimento &a, const EstrattoMovimento &b) {
                return a.CLIENTE != b.CLIENTE ? a.CLIENTE < b.CLIENTE : a.DATA_OP < b.DATA_OP;
            });
        if (!ShowBalance(d))
            return;
        const QDateTime from(d.DataInizio, QTime(0, 0));
        double saldo = 0;
        int current = -1;
        for (EstrattoMovimento &m : m_rows) {
            // Rows are grouped by customer, so a new code means a new account: its opening balance
            // is worked out once and the running balance restarts from it.
            if (m.CLIENTE != current) {
                current = m.CLIENTE;
                const QVariantMap k {
                    {QStringLiteral("ID"), current}, {QStringLiteral("DAL"), from}};
                QSqlQuery s0
                    = m_db.exec(QStringLiteral("SELECT SALDOINIZIALE FROM Tab_cli WHERE ID = :ID"),
                        {{QStringLiteral("ID"), current}});
                double opening
                    = s0.next() ? s0.value(QStringLiteral("SALDOINIZIALE")).toDouble() : 0;
                QSqlQuery v0 = m_db.exec(
                    QStringLiteral(
                        "SELECT SUM(CONTANTI) AS C, SUM(IMPTICKET) AS T, SUM(SCONTO) AS S "
                        "FROM Versamenti WHERE IDCLIENTE = :ID AND DATAORAINSERIMENTO < :DAL"),
                    k);
                // SUM over no rows gives a null, which reads as 0. With a starting balance of 10,
                // earlier payments of 20 cash and 5 discount and earlier sales of 50, the opening
                // is 10 + 25 - 50 = -15: below zero the customer owes.
                if (v0.next())
                    opening += v0.value(QStringLiteral("C")).toDouble()
                        + v0.value(QStringLiteral("T")).toDouble()
                        + v0.value(QStringLiteral("S")).toDouble();
                QSqlQuery d0 = m_db.exec(
                    QStringLiteral(
                        "SELECT SUM(IMPBADGE) AS D FROM Venditat WHERE CLIENTEBADGE = :ID "
                        "AND DATAINSERIMENTO < :DAL"),
                    k);
                if (d0.next())
                    opening -= d0.value(QStringLiteral("D")).toDouble();
                m_opening.insert(current, opening);
                saldo = opening;
            }
            // The discount of a payment arrives as a negative DARE, so subtracting it adds it.
            // From -15, a payment of 23 with a discount of 5 gives -15 + 23 + 5 = 13.
            saldo += m.AVERE + m.AVERE_T - m.DARE;
            m.SALDO = saldo;
        }
    } catch (const DbError &e) {
        // A failure may come midway through the balances, so the rows are dropped and no partial
        // statement remains.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmEstrattoConto"), QStringLiteral("ApriEstratto"),
            QStringLiteral("lettura dei movimenti del cliente non riuscita"), e);
    }
}

void TDmEstrattoConto::ApriListato(const TDatiStampaEstrattoConto &d, bool journalOnly)
{
    m_opening.clear();
    try {
        QSqlQuery sys
            = m_db.exec(QStringLiteral("SELECT DT_STAMPA_BOLLATO FROM Cliente ORDER BY ID"));
        const QDate last
            = sys.next() ? sys.value(QStringLiteral("DT_STAMPA_BOLLATO")).toDate() : QDate();
        // Without an official print nothing is in the journal yet.
        const QDateTime limit = last.isValid() ? QDateTime(last.addDays(1), QTime(0, 0))
                                               : QDateTime(QDate(1899, 12, 31), QTime(0, 0));
        // An invalid date means no limit, so the full listing also holds movements not yet in the
        // journal.
        load(d, false, journalOnly ? limit : QDateTime());
        // Unlike in ApriEstratto, a blank relationship is not in itself a reason to leave a
        // movement out.
        m_rows.erase(
            std::remove_if(m_rows.begin(), m_rows.end(),
                [this](const EstrattoMovimento &m) { return m.TIPO_CLIENTE == m_affiliated; }),
            m_rows.end());
        // With journalOnly the query has already applied the limit, so every row left belongs to
        // the journal.
        for (EstrattoMovimento &m : m_rows)
            m.GIORNALE = journalOnly || m.DATA_OP < limit;
        // Time leads here and the customer code only settles equal times, the reverse of the
        // statement's order.
        std::stable_sort(m_rows.begin(), m_rows.end(),
            [](const EstrattoMovimento &a, const EstrattoMovimento &b) {
                return a.DATA_OP != b.DATA_OP ? a.DATA_OP < b.DATA_OP : a.CLIENTE < b.CLIENTE;
            });
    } catch (const DbError &e) {
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmEstrattoConto"), QStringLiteral("ApriListato"),
            QStringLiteral("lettura dei movimenti dei clienti non riuscita"), e);
    }
}
