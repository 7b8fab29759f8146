#pragma once

// Small SQL helpers of the handheld operations.
#include "Database.h"

#include <QListWidget>
#include <QSqlQuery>
#include <QVariant>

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

inline void aggiungi(QListWidget *box, const QString &riga)
{
    if (box) {
        box->addItem(riga);
        box->scrollToBottom();
    }
}

// The transaction of one operation; an operation run inside another's (a bill
// request freeing its table) joins that one.
class Transazione {
public:
    explicit Transazione(Database &db)
        : m_db(db)
        , m_propria(!db.inTransaction())
    {
        if (m_propria)
            m_db.startTransaction();
    }
    ~Transazione()
    {
        if (m_propria && m_aperta) {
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
        if (m_propria && m_aperta)
            m_db.commit();
        m_aperta = false;
    }

private:
    Database &m_db;
    bool m_propria;
    bool m_aperta = true;
};

} // namespace OperazioniSql
