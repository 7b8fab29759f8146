/*
 * Makes one pass over the tills' counters in TAB_NUMV, adding each to the returned total and
 * building a text line for the non-zero ones.
 */
#include "URicevuteNonSt.h"

#include "Database.h"

#include <QSqlQuery>
#include <QStringList>

int ListUnprintedReceipts(Database &cuvo, QString *text)
{
    QSqlQuery q
        = cuvo.exec(QStringLiteral("SELECT CASSA, NR_OPNONSTAMPATE FROM TAB_NUMV ORDER BY CASSA"));
    int total = 0;
    QStringList lines;
    while (q.next()) {
        const int n = q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt();
        total += n;
        if (n != 0)
            lines << QStringLiteral("Nr. %1 nella cassa %2")
                         .arg(n)
                         .arg(q.value(QStringLiteral("CASSA")).toInt());
    }
    // A caller that needs just the total may pass null.
    if (text)
        *text = lines.join(QStringLiteral("\n\r"));
    return total;
}
