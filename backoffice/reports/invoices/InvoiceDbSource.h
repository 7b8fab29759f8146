#pragma once

#include <functional>

class Database;

// Where the invoice tables are read: the database the source gives ([Database] DBName,
// set once the program has opened it), the main database while it gives none.
class InvoiceDbSource {
public:
    explicit InvoiceDbSource(Database *main)
        : m_main(main)
    {
    }

    void set(std::function<Database *()> source) { m_source = std::move(source); }
    Database &get() const
    {
        if (m_source) {
            if (Database *db = m_source())
                return *db;
        }
        return *m_main;
    }

private:
    Database *m_main;
    std::function<Database *()> m_source;
};
