/*
 * Resolves typed text to a table id with up to two queries, the name first: a table named "12"
 * wins over table number 12. The second query confirms that the number has a row.
 */
#include "TableLookup.h"

#include "Database.h"

#include <QSqlQuery>

std::optional<int> FindTableByText(Database &db, const QString &text)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ID FROM T_tavolo WHERE UPPER(ID_ALTERNATIVO) = :T ORDER BY ID"),
        {{QStringLiteral("T"), text.toUpper()}});
    if (q.next())
        return q.value(QStringLiteral("ID")).toInt();
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    QSqlQuery e = db.exec(
        QStringLiteral("SELECT ID FROM T_tavolo WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    if (!e.next())
        return std::nullopt;
    return id;
}
