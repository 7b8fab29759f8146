#include "TableOrderLines.h"

#include "Database.h"

#include <QSqlQuery>

namespace TestSupport {

QStringList tableOrderLines(Database &db, int table)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT d.ARTICOLO, d.QTAORDINATA FROM TempVenditad d "
                                         "JOIN T_tavolo t ON t.NR_OP_PROGRESSIVO = d.PROGRESSIVO "
                                         "WHERE t.ID = :T AND d.FRAZIONAMENTO = 0 ORDER BY d.RIGA"),
        {{QStringLiteral("T"), table}});
    while (q.next())
        out << QStringLiteral("%1x%2")
                   .arg(q.value(QStringLiteral("ARTICOLO")).toInt())
                   .arg(q.value(QStringLiteral("QTAORDINATA")).toDouble());
    return out;
}

} // namespace TestSupport
