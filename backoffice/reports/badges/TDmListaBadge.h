#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class Database;

struct ListaBadgeRow {
    int BADGE = 0;
    int CLIENTE = 0; // 0 also for a badge without customer
    QString NOME;
    double IMPORTO = 0;
    QString ID_MENU;
    QDate DATAATTRIBUZIONE;
    QDate DD_ULTIMASTRISCIATA;
    QDate DATASCADENZA;
};

// The badge list's data: the badges of table Badge customer by customer, for one
// customer or one badge, by badge number, holder name or agreed amount. Reads only.
class TDmListaBadge {
public:
    explicit TDmListaBadge(Database &db);

    // Order index 0 badge, 1 holder name, 2 agreed amount (another index: 0), each within
    // the customer. The codes are typed texts: empty for none. A code that is not a whole
    // number is refused before any query (RefusedError); a query that fails throws, with
    // the database's text.
    void PrepareBadgeList(const QString &cliente, const QString &badge, int order);

    const QList<ListaBadgeRow> &rows() const { return m_rows; }
    QString customerName(int cliente) const { return m_customers.value(cliente); }
    QString menuDescription(const QString &id) const { return m_menus.value(id); }

    // The holder's NOME of a badge; none when no badge has that number.
    static std::optional<QString> BadgeHolder(Database &db, int badge);

private:
    Database &m_db;
    QList<ListaBadgeRow> m_rows;
    QMap<int, QString> m_customers;
    QMap<QString, QString> m_menus;
};

// The ORDER BY of an order index ("CLIENTE,BADGE", "CLIENTE,NOME,BADGE",
// "CLIENTE,IMPORTO,BADGE"; another index takes the first).
QString BadgeOrderFields(int order);
