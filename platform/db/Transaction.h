#pragma once

class Database;

// A write transaction that rolls back unless committed:
//   Transaction tx(db); ...; tx.commit();
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Database *m_db;
    bool m_open = true;
};
