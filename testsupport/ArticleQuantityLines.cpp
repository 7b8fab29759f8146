/*
 * Runs the query and flattens its rows into short strings.
 */
#include "ArticleQuantityLines.h"

#include "Database.h"

#include <QSqlQuery>

namespace TestSupport {

QStringList articleQuantityLines(Database &db, const QString &sql, const QVariantMap &params)
{
    QStringList out;
    QSqlQuery q = db.exec(sql, params);
    // A NULL in either column reads as 0, and a quantity of 2.0 prints as 2.
    while (q.next())
        out << QStringLiteral("%1x%2")
                   .arg(q.value(QStringLiteral("ARTICOLO")).toInt())
                   .arg(q.value(QStringLiteral("QTAORDINATA")).toDouble());
    return out;
}

} // namespace TestSupport
