#include "Transaction.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>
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

namespace {
// Each step a name of its own, so steps nest.
quint64 s_savepoints = 0;
}

Savepoint::Savepoint(Database &db)
    : m_db(&db)
    , m_name(QStringLiteral("pos_step%1").arg(++s_savepoints))
{
    if (!m_db->inTransaction()) {
        m_open = false;
        throw DbError(QStringLiteral("Savepoint: nessuna transazione aperta sulla connessione %1")
                          .arg(m_db->alias()));
    }
    try {
        run(QStringLiteral("SAVEPOINT ") + m_name, "Savepoint");
    } catch (...) {
        m_open = false;
        throw;
    }
}

Savepoint::~Savepoint()
{
    if (!m_open)
        return;
    try {
        rollback();
    } catch (const std::exception &e) {
        // The transaction then fails as a whole at its commit.
        qWarning("Savepoint: ritorno al punto non riuscito: %s", e.what());
    }
}

void Savepoint::run(const QString &sql, const char *operation)
{
    // Straight on the connection: the statement guard of Database::exec would
    // release a savepoint of its own around this one, and this one with it.
    QSqlQuery q(m_db->connection());
    if (!q.exec(sql)) {
        m_db->checkConnection(q.lastError());
        throw DbError(
            QStringLiteral("%1: %2 [%3]").arg(QLatin1String(operation), q.lastError().text(), sql),
            q.lastError().nativeErrorCode());
    }
}

void Savepoint::release()
{
    if (!m_open)
        return;
    m_open = false;
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name, "Savepoint.release");
}

void Savepoint::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // Back to the start of the step, then the step is ended: the transaction
    // goes on from there.
    m_db->stepRolledBack();
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name, "Savepoint.rollback");
    run(QStringLiteral("RELEASE SAVEPOINT ") + m_name, "Savepoint.rollback");
}

StatementSavepointsOff::StatementSavepointsOff(Database &db)
    : m_db(db)
    , m_before(db.statementSavepoints())
{
    m_db.setStatementSavepoints(false);
}

StatementSavepointsOff::~StatementSavepointsOff()
{
    m_db.setStatementSavepoints(m_before);
}
