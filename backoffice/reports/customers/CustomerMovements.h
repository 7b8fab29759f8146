#pragma once

#include "Database.h"
#include "DbRow.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

// The customers as the account prints read them: name and relationship (RAPPORTO) by
// code, and the relationship the venue calls affiliated (RAPPCONVENZIONATO). Both tables
// are small: read once per print.
struct CustomerRegister {
    QString affiliated;
    QHash<int, QPair<QString, QString>> customers;

    static CustomerRegister read(Database &db);
    QString name(int customer) const { return customers.value(customer).first; }
    QString relationship(int customer) const { return customers.value(customer).second; }
};

// What a sold document (Venditat: CLIENTEBADGE, TIPODOCUMENTO, NUMERORICEVUTA,
// NUMEROFATTURA, DATAINSERIMENTO, IMPBADGE) gives a customer's movement: a receipt or an
// invoice carries its own number.
template<class Movement> void readDocumentMovement(const DbRow &row, Movement &m)
{
    m.CLIENTE = row.integer(QStringLiteral("CLIENTEBADGE"));
    m.TIPO = row.text(QStringLiteral("TIPODOCUMENTO"));
    if (m.TIPO == QLatin1String("RI"))
        m.NR_OPERAZIONE = row.integer(QStringLiteral("NUMERORICEVUTA"));
    else if (m.TIPO == QLatin1String("FA"))
        m.NR_OPERAZIONE = row.integer(QStringLiteral("NUMEROFATTURA"));
    m.DATA_OP = row.timestamp(QStringLiteral("DATAINSERIMENTO"));
    m.DARE = row.number(QStringLiteral("IMPBADGE"));
}

// What a payment (Versamenti: IDCLIENTE, DATAORAINSERIMENTO, CONTANTI, SCONTO) gives it:
// the cash on the credit side, the discount granted off the debit side.
template<class Movement> void readPaymentMovement(const DbRow &row, Movement &m)
{
    m.CLIENTE = row.integer(QStringLiteral("IDCLIENTE"));
    m.TIPO = QStringLiteral("P ");
    m.DATA_OP = row.timestamp(QStringLiteral("DATAORAINSERIMENTO"));
    m.DARE = 0.0 - row.number(QStringLiteral("SCONTO"));
    m.AVERE = row.number(QStringLiteral("CONTANTI"));
}

// Every row of `sql` read into a movement by `read` (one of the readers above), then
// handed with its row to `take`.
template<class Movement, class Take>
void readMovements(Database &db, const QString &sql, const QVariantMap &params,
    void (*read)(const DbRow &, Movement &), Take take)
{
    QSqlQuery q = db.exec(sql, params);
    const DbRow row(q);
    while (q.next()) {
        Movement m;
        read(row, m);
        take(row, m);
    }
}
