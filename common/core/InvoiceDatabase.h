#pragma once

#include <QString>
#include <memory>

class Database;

// The database that [Database] DBName of the back-office INI names, where the invoices and
// their numerator are. A name that is an alias of the engine configuration opens that
// alias (one connection, kept while this object lives); any other name (the default
// "ZARP", the main database's "CUVORO") is the main database, which then holds them.
class InvoiceDatabase {
public:
    InvoiceDatabase(Database *main, const QString &dbName);
    ~InvoiceDatabase();
    InvoiceDatabase(const InvoiceDatabase &) = delete;
    InvoiceDatabase &operator=(const InvoiceDatabase &) = delete;

    QString name() const { return m_name; }
    // Opens the alias on first use; throws DbError when it cannot be opened.
    Database *database();

private:
    Database *m_main;
    QString m_name;
    std::unique_ptr<Database> m_own;
};
