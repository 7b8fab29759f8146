#pragma once

#include "SaleDocsTestDb.h"

#include <QString>
#include <QVariantMap>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The sale-document tests' database holding the demo trattoria's venue row, two customers
// with payment method and bank, and the articles and variants of its demo sales.
class SaleReportTestDb : public SaleDocsTestDb {
public:
    SaleReportTestDb();

    void update(const QString &sql, const QVariantMap &params = {});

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
};
