#pragma once

#include <QString>
#include <memory>

class Database;

// The database that [Database] DBName names for the invoicing and report datasets. A name
// that is an alias of the engine configuration opens that alias (one connection, kept while
// this object lives); any other name (the default "ZARP", the main database's "CUVORO") is
// the main database, which holds the invoice tables.
class TReportDatabase {
public:
    TReportDatabase(Database *cuvoro, const QString &dbName);
    ~TReportDatabase();
    TReportDatabase(const TReportDatabase &) = delete;
    TReportDatabase &operator=(const TReportDatabase &) = delete;

    QString name() const { return m_name; }
    // Opens the alias on first use; throws DbError when it cannot be opened.
    Database *database();

private:
    Database *m_cuvoro;
    QString m_name;
    std::unique_ptr<Database> m_own;
};
