#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database &db)
    : m_db(&db)
{
    m_db->startTransaction();
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_db->rollback();
        } catch (...) {
            // A destructor must not throw; the connection reports its state later.
        }
    }
}

void Transaction::commit()
{
    m_open = false;
    m_db->commit();
}

void Transaction::rollback()
{
    m_open = false;
    m_db->rollback();
}
