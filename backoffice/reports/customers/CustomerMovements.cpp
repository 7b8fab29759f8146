/*
 * Loads the customers and the affiliated relationship in two queries for the account prints.
 */
#include "CustomerMovements.h"

#include "Database.h"

#include <QSqlQuery>

CustomerRegister CustomerRegister::read(Database &db)
{
    CustomerRegister r;
    QSqlQuery sys = db.exec(QStringLiteral("SELECT RAPPCONVENZIONATO FROM Cliente ORDER BY ID"));
    // Only the first row by ID counts; without one, the affiliated relationship stays empty.
    if (sys.next())
        r.affiliated = sys.value(QStringLiteral("RAPPCONVENZIONATO")).toString();
    QSqlQuery cli = db.exec(QStringLiteral("SELECT ID, RAGIONESOCIALE, RAPPORTO FROM Tab_cli"));
    const DbRow row(cli);
    while (cli.next())
        r.customers.insert(row.integer(QStringLiteral("ID")),
            {row.text(QStringLiteral("RAGIONESOCIALE")), row.text(QStringLiteral("RAPPORTO"))});
    return r;
}
