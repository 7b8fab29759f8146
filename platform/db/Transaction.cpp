#include "Transaction.h"

#include "Database.h"

#include <QtGlobal>
#include <exception>

Transaction::Transaction(Database &db)
    : m_db(&db)
{
    m_db->startTransaction();
}

Transaction::Transaction(Database &db, JoinCaller)
    : m_db(&db)
    , m_joined(db.inTransaction())
{
    if (!m_joined)
        m_db->startTransaction();
}

Transaction::~Transaction()
{
    // A joined scope left without a commit is on its way out through an
    // exception: the caller that owns the transaction rolls it back.
    if (!m_open || m_joined)
        return;
    try {
        m_db->rollback();
    } catch (const std::exception &e) {
        // A destructor must not throw; the server drops what is not committed
        // when the connection ends.
        qWarning("Transaction: rollback non riuscito: %s", e.what());
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (!m_joined)
        m_db->commit();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (!m_joined || m_db->inTransaction())
        m_db->rollback();
}
