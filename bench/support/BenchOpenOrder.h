#pragma once

#include "Database.h"
#include "SystemClock.h"
#include "TDmOpenOrder.h"
#include "TDmTouchTables.h"

#include <QSqlQuery>
#include <QStringList>

// A 50-line order of the venue's articles (in turn, 3,50 and up) saved open on a table,
// the order module left empty after it; the table's state as the save left it.
inline QString saveFiftyLineOrder(
    TDmTouchTables &dm, TDmOpenOrder &openOrder, Database &cuvo, int tavolo)
{
    QSqlQuery q = cuvo.exec(QStringLiteral("SELECT ID FROM Tab_arti ORDER BY ID"));
    QStringList articles;
    while (q.next())
        articles << q.value(QStringLiteral("ID")).toString();
    dm.SvuotaComanda();
    int course = 0;
    const QDateTime now = SystemClock::now();
    for (int i = 0; i < 50; ++i)
        dm.AggiungiElemento({.code = articles[i % articles.size()],
                                .price = 3.5 + i * 0.1,
                                .vat = 10,
                                .orderTime = now,
                                .waiter = 1},
            course);
    TFieldsVenditat bill;
    QString stato;
    openOrder.SalvaComanda(bill, tavolo, stato, false, false);
    dm.SvuotaComanda();
    return stato;
}
