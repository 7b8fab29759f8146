/*
 * Lists the meal tickets taken in a period, from sales in one database and customer deposits in
 * another. A sale or deposit row holds up to four ticket slots, and each slot that matches the
 * chosen company and face value becomes a row of its own. SQL narrows the source rows,
 * TicketSlots::take then decides slot by slot, and Carica regroups the result by issuer. Within an
 * issuer the sales come first, then the deposits.
 */
#include "TDmRpListatoTicket.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "InvoiceKeys.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

// Face values are compared as doubles, so two that differ by less than half a cent count as equal.
constexpr double kHalfCent = 0.005;

QString slotColumns(const QString &prefix)
{
    // The prefix is the table alias with its dot: "A." gives A.NUMEROTICKET1,
    // A.TICKETIMPUNITARIO1, A.DITTATICKET1 and so on up to slot 4.
    QStringList cols;
    for (int n = 1; n <= 4; ++n)
        cols << QStringLiteral("%1NUMEROTICKET%2, %1TICKETIMPUNITARIO%2, %1DITTATICKET%2")
                    .arg(prefix)
                    .arg(n);
    return cols.join(QStringLiteral(", "));
}

// The ticket conditions shared by sales and deposits; values bound.
QString slotCondition(const QString &prefix, const TDatiStampaListatoTicket &d, QVariantMap &p)
{
    // This only preselects rows, because company and face value may match in different slots. With
    // company 3 at 5,00 in slot 1 and company 4 at 7,00 in slot 2, asking for company 3 at 7,00
    // passes here, and take() then drops both slots.
    QString sql = QStringLiteral(" AND (%1DITTATICKET1 <> 0 OR %1DITTATICKET2 <> 0 OR "
                                 "%1DITTATICKET3 <> 0 OR %1DITTATICKET4 <> 0)")
                      .arg(prefix);
    if (d.Ditta != 0) {
        sql += QStringLiteral(" AND (%1DITTATICKET1 = :DITTA OR %1DITTATICKET2 = :DITTA OR "
                              "%1DITTATICKET3 = :DITTA OR %1DITTATICKET4 = :DITTA)")
                   .arg(prefix);
        p.insert(QStringLiteral("DITTA"), d.Ditta);
    }
    if (d.Taglio) {
        QStringList any;
        for (int n = 1; n <= 4; ++n)
            any << QStringLiteral("(%1TICKETIMPUNITARIO%2 >= :TAGLIODA AND "
                                  "%1TICKETIMPUNITARIO%2 <= :TAGLIOA)")
                       .arg(prefix)
                       .arg(n);
        sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // A face value of 7,00 is searched from 6,995 to 7,005.
        p.insert(QStringLiteral("TAGLIODA"), *d.Taglio - kHalfCent);
        p.insert(QStringLiteral("TAGLIOA"), *d.Taglio + kHalfCent);
    }
    return sql;
}

// The ticket slots of a sale or a deposit row, as the listing's rows: those of the chosen
// company and face value.
struct TicketSlots {
    // Both members are references, so the issuers and the selection must outlive this object.
    const QMap<int, QString> &issuers;
    const TDatiStampaListatoTicket &d;

    QList<ListatoTicketRow> take(
        const DbRow &c, const QDate &day, int operation, const QString &customer) const
    {
        QList<ListatoTicketRow> loaded;
        for (int n = 1; n <= 4; ++n) {
            const int ditta = c.integer(QStringLiteral("DITTATICKET%1").arg(n));
            const double taglio = c.number(QStringLiteral("TICKETIMPUNITARIO%1").arg(n));
            // Company 0 marks an unused slot; a chosen company of 0 means no filter.
            if (ditta == 0 || (d.Ditta != 0 && ditta != d.Ditta))
                continue;
            if (d.Taglio && std::fabs(taglio - *d.Taglio) >= kHalfCent)
                continue;
            ListatoTicketRow r;
            r.CODICE = ditta;
            r.DITTATICKET = issuers.value(ditta);
            r.DATAOPERAZIONE = day;
            r.NR_OPERAZIONE = operation;
            r.QUANTITA = c.integer(QStringLiteral("NUMEROTICKET%1").arg(n));
            r.TAGLIO = RoundToCents(taglio);
            // The total uses the face value before rounding: 3 tickets at 1,333 show 1,33 each and
            // 4,00 in total, not 3,99. An issuer that is not in the table gets 0.
            r.TOTALE = issuers.contains(ditta) ? RoundToCents(r.QUANTITA * taglio) : 0;
            r.CLIENTE = customer;
            loaded << r;
        }
        return loaded;
    }
};

// The sales' ticket slots of the period, by day and operation.
QList<ListatoTicketRow> saleSlots(Database &sales, const TicketSlots &tickets)
{
    const TDatiStampaListatoTicket &d = tickets.d;
    QList<ListatoTicketRow> loaded;
    QVariantMap p {{QStringLiteral("DAL"), d.DataInizio}, {QStringLiteral("AL"), d.DataFine}};
    QString sql = QStringLiteral("SELECT PROGRESSIVO, DATAINSERIMENTO, %1 FROM Venditat "
                                 "WHERE DATAINSERIMENTO >= :DAL AND DATAINSERIMENTO <= :AL")
                      .arg(slotColumns({}));
    // Adds its values to p as well as its text to the query, so it has to run before exec.
    sql += slotCondition({}, d, p);
    sql += QStringLiteral(" ORDER BY DATAINSERIMENTO, PROGRESSIVO");
    QSqlQuery s = sales.exec(sql, p);
    const DbRow sc(s);
    while (s.next())
        loaded += tickets.take(sc, sc.date(QStringLiteral("DATAINSERIMENTO")),
            sc.integer(QStringLiteral("PROGRESSIVO")), QString());
    return loaded;
}

// The deposits' ticket slots of the period, by day, then by the customer's name.
QList<ListatoTicketRow> depositSlots(Database &cuvoro, const TicketSlots &tickets)
{
    const TDatiStampaListatoTicket &d = tickets.d;
    QVariantMap pv {{QStringLiteral("DAL"), d.DataInizio}, {QStringLiteral("AL"), d.DataFine}};
    QString sqlv = QStringLiteral(
        "SELECT A.IDCLIENTE, A.DATAORAINSERIMENTO, %1, B.RAGIONESOCIALE FROM Versamenti A, "
        "Tab_cli B WHERE A.IDCLIENTE = B.ID AND A.DATAORAINSERIMENTO >= :DAL AND "
        "A.DATAORAINSERIMENTO <= :AL")
                       .arg(slotColumns(QStringLiteral("A.")));
    sqlv += slotCondition(QStringLiteral("A."), d, pv);
    sqlv += QStringLiteral(" ORDER BY A.DATAORAINSERIMENTO, B.RAGIONESOCIALE");
    QSqlQuery v = cuvoro.exec(sqlv, pv);
    const DbRow vc(v);
    struct Deposit {
        QDate day;
        QString name;
        QList<ListatoTicketRow> rows;
    };
    QList<Deposit> deposits;
    while (v.next()) {
        Deposit dep;
        dep.day = vc.date(QStringLiteral("DATAORAINSERIMENTO"));
        dep.name = vc.text(QStringLiteral("RAGIONESOCIALE"));
        // A deposit has no operation number, so 0 is passed; it carries the customer's name, which
        // sales leave empty.
        dep.rows = tickets.take(vc, dep.day, 0, dep.name);
        deposits << dep;
    }
    // SQL sorts by date and time, while the listing wants names in order within a day: Verdi at
    // 09:00 and Bianchi at 12:00 come out as Bianchi, Verdi. A stable sort keeps the time order
    // among deposits of one customer on the same day.
    std::stable_sort(deposits.begin(), deposits.end(), [](const Deposit &a, const Deposit &b) {
        return a.day != b.day ? a.day < b.day : a.name < b.name;
    });
    QList<ListatoTicketRow> loaded;
    for (const Deposit &dep : deposits)
        loaded += dep.rows;
    return loaded;
}

} // namespace

TDmRpListatoTicket::TDmRpListatoTicket(Database &sales, Database &cuvoro)
    : m_sales(sales)
    , m_cuvoro(cuvoro)
{
}

void TDmRpListatoTicket::Carica(const TDatiStampaListatoTicket &d)
{
    m_rows.clear();
    try {
        // The map's key order becomes the order of the groups below; a hash would not keep it.
        QMap<int, QString> issuers; // in code order
        QSqlQuery t = m_cuvoro.exec(QStringLiteral("SELECT ID, RAGIONESOCIALE FROM Tab_tick"));
        while (t.next())
            issuers.insert(t.value(QStringLiteral("ID")).toInt(),
                t.value(QStringLiteral("RAGIONESOCIALE")).toString());

        const TicketSlots tickets {issuers, d};
        QList<ListatoTicketRow> loaded = saleSlots(m_sales, tickets);
        loaded += depositSlots(m_cuvoro, tickets);

        // Picks the rows issuer by issuer and keeps their loaded order within each group. A row
        // whose code is not in Tab_tick matches no issuer and is left out.
        for (auto it = issuers.cbegin(); it != issuers.cend(); ++it)
            for (const ListatoTicketRow &r : loaded)
                if (r.CODICE == it.key())
                    m_rows << r;
    } catch (const DbError &e) {
        // A failure in either database leaves the listing empty, even when the other one has
        // already been read.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmRpListatoTicket"), QStringLiteral("Carica"),
            QStringLiteral("lettura dei ticket non riuscita"), e);
    }
}

// Takes the name from the venue row with the lowest ID, or gives an empty string without a row.
// There is no catch here, so a query error reaches the caller without the wording that Carica
// adds.
QString TDmRpListatoTicket::RagioneSociale(Database &sales)
{
    QSqlQuery venue = sales.exec(QStringLiteral("SELECT RAGIONESOCIALE FROM Cliente ORDER BY ID"));
    return venue.next() ? venue.value(QStringLiteral("RAGIONESOCIALE")).toString() : QString();
}
