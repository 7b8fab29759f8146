#include "Database.h"
#include "MainDbTest.h"
#include "TableLookup.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class TableLookupTest : public TestSupport::MainDbTest { };

TEST_P(TableLookupTest, ANameComesBeforeANumber)
{
    // A name twice, and a name that is another table's number.
    m_db->exec(QStringLiteral("INSERT INTO T_tavolo (ID, ID_ALTERNATIVO) VALUES "
                              "(1, 'A1'), (2, NULL), (3, 'a1'), (7, ''), (8, '7')"));
    const struct {
        const char *text;
        std::optional<int> table;
    } cases[] = {
        {"a1", 1}, // without regard to case, the lowest ID of the name
        {"A1", 1},
        {"7", 8}, // a table named 7 before table number 7
        {"2", 2},
        {" 2 ", 2}, // blanks around a number
        {"9", std::nullopt}, // no such table
        {"B7", std::nullopt},
        {"2x", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindTableByText(*m_db, QString::fromLatin1(c.text)), c.table) << c.text;
}

POS_INSTANTIATE_ON_ENGINES(TableLookupTest);

} // namespace
