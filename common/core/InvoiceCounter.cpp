#include "InvoiceCounter.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "RowWrite.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <algorithm>

namespace InvoiceCounter {

void LockSaleInvoiceCounter(Database &db)
{
    db.exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = PROGRESSIVO"));
}

int CustomerInvoiceNumbersHeld(Database &db)
{
    QSqlQuery venue = db.exec(QStringLiteral("SELECT FL_NUM_FATT_UNICO FROM Cliente ORDER BY ID"));
    if (!venue.next()
        || DbRow(venue).text(QStringLiteral("FL_NUM_FATT_UNICO")) != QLatin1String("S"))
        return 0;
    if (!db.hasTable(QStringLiteral("T_numfatture")))
        return 0;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT MAX(ID) AS DEFINITIVO, MAX(IDPROVVISORIO) AS PROVVISORIO FROM T_numfatture"));
    if (!q.next())
        return 0;
    const DbRow row(q);
    return std::max(
        row.integer(QStringLiteral("DEFINITIVO")), row.integer(QStringLiteral("PROVVISORIO")));
}

int TakeSaleInvoiceNumber(Database &db)
{
    Transaction tx(db, Transaction::joinCaller);
    // The row first: the customer numbers read next are those of a run that ended.
    LockSaleInvoiceCounter(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(PROGRESSIVO) AS ULTIMO FROM Tab_numf"));
    const QVariant last = q.next() ? q.value(QStringLiteral("ULTIMO")) : QVariant();
    const int number = std::max(last.toInt(), CustomerInvoiceNumbersHeld(db)) + 1;
    if (last.isNull())
        RowWrite::insertRow(
            db, QStringLiteral("Tab_numf"), {{QStringLiteral("PROGRESSIVO"), number}});
    else if (!RowWrite::updateRow(db, QStringLiteral("Tab_numf"),
                 {{QStringLiteral("PROGRESSIVO"), number}},
                 {{QStringLiteral("PROGRESSIVO"), last}}))
        throw DbError(QStringLiteral("Tab_numf: numero %1 cambiato da un'altra postazione")
                          .arg(last.toInt()));
    tx.commit();
    db.flushTable(QStringLiteral("Tab_numf"));
    return number;
}

} // namespace InvoiceCounter
