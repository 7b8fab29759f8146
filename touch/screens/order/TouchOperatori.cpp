/*
 * Reads the waiters of T_operatore from the database the caller hands in, with a fresh query on
 * each call and nothing cached.
 */
#include "TouchOperatori.h"

#include "Database.h"

#include <QSqlQuery>

QList<TouchOperatore> TouchOperatori::Elenco(Database &cuvo)
{
    QList<TouchOperatore> out;
    QSqlQuery q = cuvo.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM T_operatore ORDER BY ID"));
    while (q.next())
        out << TouchOperatore {q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()};
    return out;
}

QString TouchOperatori::Nome(Database &cuvo, int id)
{
    QSqlQuery q = cuvo.exec(QStringLiteral("SELECT DESCRIZIONE FROM T_operatore WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
    // The null QString of an unknown id also counts as empty, so callers can't tell it from a
    // blank description.
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString();
}
