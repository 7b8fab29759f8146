/*
 * Reads query results by column name through a DbRow and expects the same Qt types whichever
 * engine the test runs on. The row is a view over the query: it is built once, before the first
 * next(), and afterwards follows the record the query stands on. The tests cover plain columns,
 * aggregates, NULL values and a misspelt name, all on the seeded articles.
 */
#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "DbRow.h"

#include <QSqlQuery>

class DbRowTest : public SeededDbFixture { };

TEST_P(DbRowTest, ReadsEachTypeByNameInTheSameFormOnBothEngines)
{
    // Gives code 3 a known timestamp to read back. The parameter is named without the colon it has
    // in the statement.
    m_db->exec(QStringLiteral("UPDATE TAB_ARTI SET DATAMODIFICA = :T WHERE CODICE = 3"),
        {{QStringLiteral("T"), QDateTime(QDate(2024, 3, 3), QTime(18, 30, 5))}});
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT A.CODICE, A.DESCRIZIONE, A.PREZZO, A.DATAINS, A.ORA, "
                                    "A.DATAMODIFICA, A.NOTE FROM TAB_ARTI A WHERE A.CODICE = :C"),
            {{QStringLiteral("C"), 3}});
    const DbRow row(q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(row.integer(QStringLiteral("CODICE")), 3);
    EXPECT_EQ(row.integer(QStringLiteral("codice")), 3); // PostgreSQL names are lower case
    EXPECT_EQ(row.text(QStringLiteral("DESCRIZIONE")), QStringLiteral("Acqua naturale"));
    EXPECT_DOUBLE_EQ(row.money(QStringLiteral("PREZZO")), 1.5);
    EXPECT_EQ(row.date(QStringLiteral("DATAINS")), QDate(2024, 3, 3));
    EXPECT_EQ(row.time(QStringLiteral("ORA")), QTime(12, 3, 0));
    EXPECT_EQ(row.timestamp(QStringLiteral("DATAMODIFICA")),
        QDateTime(QDate(2024, 3, 3), QTime(18, 30, 5)));
    // NULL gives each type's empty value.
    EXPECT_TRUE(row.isNull(QStringLiteral("NOTE")));
    EXPECT_EQ(row.text(QStringLiteral("NOTE")), QString());
}

TEST_P(DbRowTest, AggregatesByTheirOwnNameAndNullsAsZero)
{
    // No article is in group 99, yet an aggregate without GROUP BY still returns one row: a count
    // of 0, with NULL for the sum and the date. Those NULLs must read as 0 and as an invalid date.
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI, SUM(PREZZO) AS TOTALE, "
                                    "MAX(DATAINS) AS ULTIMA FROM TAB_ARTI WHERE GRUPPO = :G"),
            {{QStringLiteral("G"), 99}});
    const DbRow row(q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(row.integer(QStringLiteral("QUANTI")), 0);
    EXPECT_EQ(row.money(QStringLiteral("TOTALE")), 0.0);
    EXPECT_FALSE(row.date(QStringLiteral("ULTIMA")).isValid());

    // A date of an aggregate comes back as text on SQLite: still a QDate here.
    QSqlQuery all = m_db->exec(QStringLiteral(
        "SELECT COUNT(*) AS QUANTI, SUM(PREZZO) AS TOTALE, MAX(DATAINS) AS ULTIMA FROM TAB_ARTI"));
    const DbRow totals(all);
    ASSERT_TRUE(all.next());
    EXPECT_EQ(totals.integer(QStringLiteral("QUANTI")), 5);
    EXPECT_DOUBLE_EQ(totals.money(QStringLiteral("TOTALE")), 24.0);
    EXPECT_EQ(totals.date(QStringLiteral("ULTIMA")), QDate(2024, 4, 1));
}

TEST_P(DbRowTest, AColumnTheStatementDoesNotGiveIsAFault)
{
    Database::Statement s
        = m_db->execCached(QStringLiteral("SELECT CODICE FROM TAB_ARTI ORDER BY CODICE"));
    const DbRow row(s);
    ASSERT_TRUE(s->next());
    EXPECT_EQ(row.integer(QStringLiteral("CODICE")), 1);
    try {
        // The name is wrong on purpose. The error has to repeat it, so that the faulty column can
        // be found from the message.
        row.text(QStringLiteral("DESCRIZONE"));
        FAIL() << "a misspelt column must throw";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DESCRIZONE")));
    }
    // The failed read has not disturbed the query, which goes on to its second row.
    ASSERT_TRUE(s->next());
    EXPECT_EQ(row.integer(QStringLiteral("CODICE")), 2); // the view follows the query
}

POS_DB_INSTANTIATE(DbRowTest);
