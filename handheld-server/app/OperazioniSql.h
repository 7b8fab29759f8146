#pragma once

// Small SQL helpers of the handheld operations.
#include "Database.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace OperazioniSql {

inline int intero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

inline QVariant primo(Database &db, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

inline bool esiste(Database &db, const QString &sql, const QVariantMap &params = {})
{
    return db.exec(sql, params).next();
}

// The transaction of one operation, rolled back unless committed. Commands run
// one at a time, so one never finds another's transaction open: if it does, it
// is refused rather than made part of work it knows nothing of.
using Transazione = ::Transaction;

} // namespace OperazioniSql
