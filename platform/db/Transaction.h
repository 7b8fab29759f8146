#pragma once

#include <QString>

class Database;

// A write transaction that rolls back unless committed:
//   Transaction tx(db); ...; tx.commit();
// The plain constructor begins a transaction of its own and is refused (DbError)
// when the connection already has one open: an operation never becomes part of
// work it knows nothing of by accident. A step meant to run inside its caller's
// transaction says so at the call site:
//   Transaction tx(db, Transaction::joinCaller); ...; tx.commit();
// It joins the caller's transaction when one is open (its commit leaves the
// decision to the caller, and a failure reaches the caller, who rolls back the
// whole), and begins one of its own otherwise.
class Transaction {
public:
    struct JoinCaller {
        explicit JoinCaller() = default;
    };
    static constexpr JoinCaller joinCaller {};

    explicit Transaction(Database &db);
    Transaction(Database &db, JoinCaller);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // True when this scope runs inside its caller's transaction.
    bool joined() const { return m_joined; }

    // Commits the transaction this scope began; a joined scope leaves it to the caller.
    void commit();
    // Rolls back the transaction; in a joined scope that is the caller's whole
    // transaction, so the caller's own commit then fails.
    void rollback();

private:
    Database *m_db;
    bool m_open = true;
    bool m_joined = false;
};

// A step of the open transaction that can be undone on its own:
//   Savepoint step(db); ...; step.release();
// Left without release (an exception on its way out) it rolls the transaction
// back to where the step began; the transaction goes on with what came before.
// Works inside a transaction only (DbError otherwise), on both drivers. Steps
// nest: each has a name of its own.
class Savepoint {
public:
    explicit Savepoint(Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // Keeps the step's work as part of the transaction.
    void release();
    // Undoes the step's work; the transaction stays open.
    void rollback();

private:
    void run(const QString &sql, const char *operation);

    Database *m_db;
    QString m_name;
    bool m_open = true;
};

// Statements run without a savepoint each while it lives (see
// Database::setStatementSavepoints), for a run of writes of which any failure undoes
// the whole transaction; the setting before it comes back when it goes.
class StatementSavepointsOff {
public:
    explicit StatementSavepointsOff(Database &db);
    ~StatementSavepointsOff();
    StatementSavepointsOff(const StatementSavepointsOff &) = delete;
    StatementSavepointsOff &operator=(const StatementSavepointsOff &) = delete;

private:
    Database &m_db;
    bool m_before;
};
