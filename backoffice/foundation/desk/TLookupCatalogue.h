#pragma once

#include <QObject>
#include <QString>
#include <array>

class Database;
class Table;

// The lookup-table catalogue: tables Table_1 .. Table_49 of the main and the
// configuration database, opened at start (but those of opensAtStart) and kept open for
// the whole run. Forms and
// the decode fields refer to a table by its number.
class TLookupCatalogue : public QObject {
    Q_OBJECT
public:
    enum class Db { Cuvoro, RrConfig };
    struct Entry {
        int number;
        QString table;
        Db database;
        QString caption;
        QString filter; // empty: none
        QString indexFields; // empty: the primary key
    };
    static constexpr int Count = 49;

    // The catalogue row of number n, nullptr for the numbers without a table.
    static const Entry *entry(int n);
    // False for the numbers without a table and for the tables that grow with the business
    // (the sales' heads and lines, the customers' deposits): a whole-table read of those at
    // start would take longer with every day the venue trades, so they stay closed until
    // opened on purpose.
    static bool opensAtStart(int n);

    TLookupCatalogue(Database *cuvoro, Database *rrConfig, QObject *parent = nullptr);
    ~TLookupCatalogue() override;

    // Opens Table_<n> when the catalogue has it; false for a number without a table.
    // Throws DbError when the table cannot be opened.
    bool open(int n);
    // Table_<n>, nullptr when it has none or was not opened.
    Table *table(int n) const;

private:
    Database *m_cuvoro;
    Database *m_rrConfig;
    std::array<Table *, Count + 1> m_tables {};
};
