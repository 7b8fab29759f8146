/*
 * Checks how invoice amounts are rounded and how headers and lines are found by their keys. The
 * rounding test needs no database, while the key test fills both tables with rows that differ in
 * one part of the key, so a lookup that ignored that part could land on another amount.
 */
#include "Database.h"
#include "DeskTestSupport.h"
#include "InvoiceKeys.h"
#include "Table.h"

namespace {

TEST(InvoiceRounding, HalvesGoAwayFromZero)
{
    struct Case {
        double value, cents;
        int whole;
    };
    // As doubles, 1.005 and 2.675 lie slightly below their decimal text, yet they must still round
    // up to 1.01 and 2.68.
    for (const Case &c : {Case {12.5, 12.5, 13}, Case {-12.5, -12.5, -13}, Case {0.125, 0.13, 0},
             Case {1.005, 1.01, 1}, Case {12.345, 12.35, 12}, Case {2.675, 2.68, 3},
             Case {0.0, 0.0, 0}, Case {49.994, 49.99, 50}}) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(RoundToCents(c.value), c.cents);
        EXPECT_EQ(RoundToWhole(c.value), c.whole);
    }
}

class InvoiceKeys : public DeskDbTest { };

TEST_P(InvoiceKeys, TheKeysFindOneHeaderAndOneLine)
{
    addAlias(QStringLiteral("CUVOMATEURO"));
    auto db = openDb(QStringLiteral("CUVOMATEURO"));
    for (const char *sql :
        {"INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, LORDOIVA1) VALUES (2025, 7, 1)",
            "INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, LORDOIVA1) VALUES (2026, 7, 2)",
            "INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, LORDOIVA1) VALUES (2026, 8, 3)",
            "INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, NR_RIGA, IMPORTO) VALUES (2026, 7, "
            "50, 4)",
            "INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, NR_RIGA, IMPORTO) VALUES (2026, 7, "
            "13, 5)"})
        db->exec(QLatin1String(sql));
    Table header(db.get(), QStringLiteral("M_FatturaTVersa"));
    ASSERT_TRUE(FindInvoice(header, 7, 2026));
    EXPECT_DOUBLE_EQ(header.value(QStringLiteral("LORDOIVA1")).toDouble(), 2);
    // Only the rows of the key are read.
    EXPECT_EQ(header.recordCount(), 1);
    EXPECT_FALSE(FindInvoice(header, 9, 2026));

    Table lines(db.get(), QStringLiteral("M_FatturaDVersa"));
    ASSERT_TRUE(FindInvoiceLine(lines, 7, 2026, 13));
    EXPECT_DOUBLE_EQ(lines.value(QStringLiteral("IMPORTO")).toDouble(), 5);
    EXPECT_FALSE(FindInvoiceLine(lines, 7, 2025, 13));

    // A new header takes its key from SetInvoiceKey.
    header.append();
    SetInvoiceKey(header, 9, 2026);
    header.post();
    ASSERT_TRUE(FindInvoice(header, 9, 2026));
}

DESK_DB_INSTANTIATE(InvoiceKeys);

} // namespace
