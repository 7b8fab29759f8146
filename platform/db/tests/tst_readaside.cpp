#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "ReadAside.h"

#include <QSqlQuery>
#include <QThread>

class ReadAsideTest : public SeededDbFixture { };

// Aside, a read runs on a connection of its own in another thread and sees what is
// committed; not aside, on the caller's connection, in the caller's thread. Either way
// the rows are the same, and a failure reaches whoever takes the result.
TEST_P(ReadAsideTest, TheSameRowsOnAConnectionOfItsOwnAndFailuresReachTheCaller)
{
    Database &db = *m_db;
    db.exec(QStringLiteral("UPDATE TAB_ARTI SET PREZZO = 9 WHERE CODICE = 2"));
    const QString sql = QStringLiteral(
        "SELECT CODICE, PREZZO FROM TAB_ARTI WHERE PREZZO >= :MINIMO ORDER BY CODICE");
    const QVariantMap params {{QStringLiteral("MINIMO"), 2}};
    for (const bool aside : {true, false}) {
        SCOPED_TRACE(aside ? "aside" : "inline");
        QThread *caller = QThread::currentThread();
        auto where = ReadAside(db, aside, [&db, caller](Database &on) {
            return std::pair(&on == &db, QThread::currentThread() == caller);
        });
        const auto [sameConnection, sameThread] = where.get();
        EXPECT_EQ(sameConnection, !aside);
        EXPECT_EQ(sameThread, !aside);

        QList<QSqlRecord> rows = ReadRowsAside(db, aside, sql, params).get();
        QList<int> codes;
        for (const QSqlRecord &r : rows)
            codes << r.value(QStringLiteral("CODICE")).toInt();
        QList<int> expected;
        QSqlQuery q = db.exec(sql, params);
        while (q.next())
            expected << q.value(QStringLiteral("CODICE")).toInt();
        EXPECT_EQ(codes, expected);
        EXPECT_TRUE(codes.contains(2));

        auto failing = ReadRowsAside(db, aside, QStringLiteral("SELECT * FROM NON_ESISTE"), {});
        EXPECT_THROW(failing.get(), DbError);
    }
}

// A long period is cut at midnights inside it, into parts that follow each other from
// its start to its end; a short one is one part.
TEST(ReadAsideParts, MidnightsStrictlyInsideALongPeriod)
{
    const QDateTime from(QDate(2026, 1, 10), QTime(8, 30));
    const QDateTime to(QDate(2026, 12, 31), QTime(23, 59, 59));
    const QList<ReadAsidePart> parts = ReadAsideParts(from, to);
    ASSERT_GE(parts.size(), 1);
    EXPECT_LE(parts.size(), 4);
    EXPECT_EQ(parts.first().from, from);
    EXPECT_FALSE(parts.last().before.isValid());
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        EXPECT_EQ(parts[i].before.time(), QTime(0, 0));
        EXPECT_GT(parts[i].before, parts[i].from);
        EXPECT_LT(parts[i].before, to);
        EXPECT_EQ(parts[i + 1].from, parts[i].before);
    }
    const QList<ReadAsidePart> short_ = ReadAsideParts(from, from.addDays(20));
    ASSERT_EQ(short_.size(), 1);
    EXPECT_EQ(short_.first().from, from);
    EXPECT_FALSE(short_.first().before.isValid());
}

POS_DB_INSTANTIATE(ReadAsideTest);
