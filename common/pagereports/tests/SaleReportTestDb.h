#pragma once

#include "Database.h"
#include "TempAliases.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh SQLite main database (CUVOMATEURO) from the catalogue in a temporary folder,
// holding the demo trattoria's venue row, two customers with payment method and bank,
// and the articles and variants of its demo sales.
class SaleReportTestDb {
public:
    SaleReportTestDb();
    ~SaleReportTestDb();

    Database &db() { return *m_db; }
    QString folder() const { return m_aliases.path(); }
    void insert(const QString &table, const QVariantMap &values);
    void update(const QString &sql, const QVariantMap &params = {});

    // A closed sale header (Venditat, part 1) over zero defaults.
    void insertSale(int sale, const QVariantMap &fields);
    void insertLine(int sale, int line, int article, double qty, double price,
        const QString &description, double vat = 10);
    void insertVariant(int sale, int line, int variant, const QString &description, double price);

    // Sale 1001: an invoice (number 15 of 14/03/2024, table 12, customer 3) of four
    // lines, one with a priced variant; gross 35,40, discount 0,40, net 35,00 at 10 %.
    void addDemoInvoice();
    // Sale 1003: a receipt (number 42 of 14/03/2024, table 7, customer 4) of the same
    // lines; gross 35,40, 10 % discount 3,54, net 31,86; 21,86 in cash and 10,00 in
    // meal tickets.
    void addDemoReceipt();

private:
    // The demo sales' lines: tagliatelle, a pizza with its priced variant, water on two
    // lines, coffee.
    void insertDemoLines(int sale);

    TestSupport::TempAliases m_aliases;
    std::unique_ptr<Database> m_db;
};
