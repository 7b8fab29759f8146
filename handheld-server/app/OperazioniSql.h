#pragma once

// Small SQL helpers of the handheld operations.
#include "Database.h"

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
    Database::Statement q = db.execCached(sql, params);
    return q->next() ? q->value(0) : QVariant();
}

inline bool esiste(Database &db, const QString &sql, const QVariantMap &params = {})
{
    return db.execCached(sql, params)->next();
}

// The transaction of one operation, rolled back unless committed. Commands run
// one at a time, so one never finds another's transaction open: if it does, it
// is refused rather than made part of work it knows nothing of.
class Transazione {
public:
    explicit Transazione(Database &db)
        : m_db(db)
    {
        if (m_db.inTransaction())
            throw std::runtime_error(
                "OperazioniSql.Transazione: un'altra operazione ha una transazione aperta");
        m_db.startTransaction();
    }
    ~Transazione()
    {
        if (m_aperta) {
            try {
                m_db.rollback();
            } catch (...) {
                // the connection rolls back what it cannot commit
            }
        }
    }
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;
    void commit()
    {
        if (m_aperta)
            m_db.commit();
        m_aperta = false;
    }

private:
    Database &m_db;
    bool m_aperta = true;
};

} // namespace OperazioniSql
