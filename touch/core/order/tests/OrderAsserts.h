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
                        .arg(q.value(QStringLiteral("NR_PROGRESSIVO")).toInt())
                        .arg(q.value(QStringLiteral("NR_PROGR_PADRE")).toInt())
                        .arg(q.value(QStringLiteral("ID_ELEMENTO")).toString())
                        .arg(q.value(QStringLiteral("QTA_ORDINATA")).toDouble())
                        .arg(q.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble());
        if (withCourse)
            l += QStringLiteral(" L%1").arg(q.value(QStringLiteral("NR_LIVELLO")).toInt());
        out << l;
    }
    return out;
}
