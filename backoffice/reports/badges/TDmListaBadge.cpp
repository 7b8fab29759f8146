/*
 * Loads the badge list for the report. PrepareBadgeList checks the typed codes, builds one SELECT
 * with bound values, and fills the rows along with maps of customer and menu names that the report
 * looks up by key. BadgeHolder is a separate lookup that touches none of this state.
 */
#include "TDmListaBadge.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlQuery>

namespace {

// A typed code: none when empty, else a whole number or a refusal.
bool parseCode(const QString &text, const QString &what, std::optional<int> &code, QString &error)
{
    const QString t = text.trimmed();
    // Cleared first, so the caller can tell "no code" (true, empty) from a refusal (false, error
    // filled).
    code.reset();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) {
        // Both arguments go in one arg call, so a "%1" typed by the user is not taken for a
        // placeholder.
        error = QStringLiteral("ATTENZIONE !!!\n%1 \"%2\" non è un numero intero").arg(what, t);
        return false;
    }
    code = v;
    return true;
}

} // namespace

QString BadgeOrderFields(int order)
{
    // The customer comes first in each order because the report groups by it; the badge number
    // comes last to settle ties.
    switch (order) {
    case 1:
        return QStringLiteral("CLIENTE,NOME,BADGE");
    case 2:
        return QStringLiteral("CLIENTE,IMPORTO,BADGE");
    default:
        return QStringLiteral("CLIENTE,BADGE");
    }
}

TDmListaBadge::TDmListaBadge(Database &db)
    : m_db(db)
{
}

void TDmListaBadge::PrepareBadgeList(const QString &cliente, const QString &badge, int order)
{
    // Emptied before the codes are checked, so a refusal leaves no rows of an earlier list behind.
    m_rows.clear();
    m_customers.clear();
    m_menus.clear();
    std::optional<int> c, b;
    QString error;
    // The customer is checked first; if it is refused, the badge text isn't looked at.
    if (!parseCode(cliente, QStringLiteral("Il codice cliente"), c, error)
        || !parseCode(badge, QStringLiteral("Il numero di badge"), b, error))
        throwRefused(error);
    QString where;
    QVariantMap p;
    if (c) {
        where += QStringLiteral(" AND CLIENTE = :CLIENTE");
        p.insert(QStringLiteral("CLIENTE"), *c);
    }
    if (b) {
        where += QStringLiteral(" AND BADGE = :BADGE");
        p.insert(QStringLiteral("BADGE"), *b);
    }
    // Badges without a customer (null or 0) make one group, names and amounts that are
    // null order as empty on both engines.
    QString orderBy = BadgeOrderFields(order);
    // The order "CLIENTE,NOME,BADGE" becomes "COALESCE(CLIENTE, 0),COALESCE(NOME, ''),BADGE". No
    // inserted text contains the name of a later replacement, so nothing gets wrapped twice.
    orderBy.replace(QStringLiteral("CLIENTE"), QStringLiteral("COALESCE(CLIENTE, 0)"));
    orderBy.replace(QStringLiteral("NOME"), QStringLiteral("COALESCE(NOME, '')"));
    orderBy.replace(QStringLiteral("IMPORTO"), QStringLiteral("COALESCE(IMPORTO, 0)"));
    try {
        // The condition 1 = 1 lets each filter be appended with AND, whether none, one or both are
        // set.
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT BADGE, CLIENTE, NOME, IMPORTO, ID_MENU, DATAATTRIBUZIONE, "
                           "DD_ULTIMASTRISCIATA, DATASCADENZA FROM Badge WHERE 1 = 1")
                + where + QStringLiteral(" ORDER BY ") + orderBy,
            p);
        while (q.next()) {
            ListaBadgeRow r;
            r.BADGE = q.value(QStringLiteral("BADGE")).toInt();
            // A null customer reads as 0, matching the COALESCE in the sort, so these rows stay
            // together as one group.
            r.CLIENTE = q.value(QStringLiteral("CLIENTE")).toInt();
            r.NOME = q.value(QStringLiteral("NOME")).toString();
            r.IMPORTO = q.value(QStringLiteral("IMPORTO")).toDouble();
            // Trimmed here and in the keys of m_menus, so padding in either column doesn't break
            // the lookup.
            r.ID_MENU = q.value(QStringLiteral("ID_MENU")).toString().trimmed();
            r.DATAATTRIBUZIONE = q.value(QStringLiteral("DATAATTRIBUZIONE")).toDate();
            r.DD_ULTIMASTRISCIATA = q.value(QStringLiteral("DD_ULTIMASTRISCIATA")).toDate();
            r.DATASCADENZA = q.value(QStringLiteral("DATASCADENZA")).toDate();
            m_rows << r;
        }
        QSqlQuery cli = m_db.exec(QStringLiteral("SELECT ID, RAGIONESOCIALE FROM Tab_cli"));
        while (cli.next())
            m_customers.insert(cli.value(QStringLiteral("ID")).toInt(),
                cli.value(QStringLiteral("RAGIONESOCIALE")).toString());
        QSqlQuery menu = m_db.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM MenuT"));
        while (menu.next())
            m_menus.insert(menu.value(QStringLiteral("ID")).toString().trimmed(),
                menu.value(QStringLiteral("DESCRIZIONE")).toString());
    } catch (const DbError &e) {
        // Drops rows already read, so a failure never leaves a partial list.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmListaBadge"), QStringLiteral("PrepareBadgeList"),
            QStringLiteral("lettura dei badge non riuscita"), e);
    }
}

std::optional<QString> TDmListaBadge::BadgeHolder(Database &db, int badge)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT NOME FROM Badge WHERE BADGE = :BADGE"),
        {{QStringLiteral("BADGE"), badge}});
    // No row gives nullopt, while a badge whose name is null gives an empty string.
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("NOME")).toString();
}
