#pragma once

#include "Database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The order as "numero/padre id qta prezzo [livello]" lines in table order, so that a
// test compares the whole order before and after an operation.
inline QStringList orderLines(Database &temp, bool withCourse = false)
{
    QStringList out;
    QSqlQuery q = temp.exec(
        QStringLiteral("SELECT NR_PROGRESSIVO, NR_PROGR_PADRE, ID_ELEMENTO, QTA_ORDINATA, "
                       "IM_PREZZO_UNITARIO, NR_LIVELLO FROM M_COMANDA_TOUCH "
                       "ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO"));
    while (q.next()) {
        QString l = QStringLiteral("%1/%2 %3 %4 %5")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toDouble());
        if (withCourse)
            l += QStringLiteral(" L%1").arg(q.value(5).toInt());
        out << l;
    }
    return out;
}
