/*
 * Tests the test helpers themselves: copying folders, helper processes, temporary aliases, the
 * sale station and the check on column names. The two helper roles run in a second process of this
 * same binary and talk to their test by lines on standard input and output. The alias tests run
 * once per engine and share the process's one session, so each of them makes its own configuration
 * the session's before it opens a database through TempAliases.
 */
#include "Database.h"
#include "HelperProcess.h"
#include "OperationError.h"
#include "SaleStation.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using TestSupport::HelperProcess;
using TestSupport::TempAliases;

namespace {

// Gives -1 when the query returns no row, so that this cannot pass for the 0 of an empty table.
int count(Database &db, const QString &table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM ") + table);
    return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
}

} // namespace

// The helper role of the tests below: echoes its arguments, then each line it is sent,
// until "fine"; "guasto" leaves the role with an exception.
POS_HELPER_ROLE(eco)
{
    TestSupport::say("PRONTO " + arguments.join(QLatin1Char(',')).toUtf8());
    char buffer[256];
    // A line of more than 255 characters would arrive in pieces, each echoed by itself. The loop
    // also ends when the test closes the input, and the role then returns 0.
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        const QByteArray line = QByteArray(buffer).trimmed();
        // 3 differs from the 0 of a closed input, the 1 of an exception and the 2 of an unknown
        // role, so the exit code tells which way the role ended.
        if (line == "fine")
            return 3;
        if (line == "guasto")
            throw OperationError(QStringLiteral("guasto richiesto"));
        TestSupport::say("ECO " + line);
    }
    return 0;
}

// A venue copied for a test has everything the original has: hidden files, files
// deep down and the empty folders the programs write into.
TEST(TestSupport, CopyTreeTakesHiddenFilesAndEmptyFolders)
{
    QTemporaryDir from, to;
    TestSupport::writeFile(from.filePath(QStringLiteral("a/b/deep.txt")), "profondo");
    TestSupport::writeFile(from.filePath(QStringLiteral(".nascosto")), "x");
    QDir(from.path()).mkpath(QStringLiteral("vuota/anche"));
    // The target does not exist yet, so the first copy has to create it. The second copy below
    // meets files already there and must return false.
    const QString target = to.filePath(QStringLiteral("copia"));
    ASSERT_TRUE(TestSupport::copyTree(from.path(), target));
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/a/b/deep.txt")), "profondo");
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/.nascosto")), "x");
    EXPECT_TRUE(QDir(target + QStringLiteral("/vuota/anche")).exists());
    // A file already there is not overwritten: the copy says so.
    EXPECT_FALSE(TestSupport::copyTree(from.path(), target));
}

TEST(HelperProcess, RunsTheTestBinaryAgainInARoleAndSpeaksByLines)
{
    HelperProcess helper;
    ASSERT_TRUE(
        helper.startRole(QStringLiteral("eco"), {QStringLiteral("a"), QStringLiteral("b c")}));
    EXPECT_EQ(helper.readLine(), "PRONTO a,b c");
    helper.writeLine("uno");
    helper.writeLine("due");
    // "ECO uno" is still unread at this point: the wait passes over it, because it does not begin
    // with "ECO d".
    EXPECT_EQ(helper.waitForLine("ECO d"), "ECO due");
    helper.writeLine("fine");
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.process().exitCode(), 3);
}

TEST(HelperProcess, AFailureInTheRoleIsAnErrorLineAndExitCode1)
{
    HelperProcess helper;
    ASSERT_TRUE(helper.startRole(QStringLiteral("eco"), {}));
    // The blank at the end stays, as joining no arguments adds nothing after it.
    EXPECT_EQ(helper.readLine(), "PRONTO ");
    helper.writeLine("guasto");
    EXPECT_EQ(helper.readLine(), "ERROR guasto richiesto");
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.process().exitCode(), 1);
}

TEST(HelperProcess, AnUnknownRoleEndsWithCode2)
{
    HelperProcess helper;
    ASSERT_TRUE(helper.startRole(QStringLiteral("nessuno"), {}));
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.process().exitCode(), 2);
    EXPECT_TRUE(helper.readLine(1000).isEmpty());
}

// The lines a test looks back on, read or not, and the error output kept apart when asked.
TEST(HelperProcess, KeepsEveryLineAndTheErrorOutput)
{
    HelperProcess helper;
    helper.keepErrorOutput();
    ASSERT_TRUE(helper.startRole(QStringLiteral("eco"), {}));
    helper.writeLine("uno");
    helper.writeLine("due");
    helper.writeLine("fine");
    // The test reads only as far as "ECO uno". "ECO due" is never asked for, yet lines() must have
    // it.
    EXPECT_EQ(helper.waitForLine("ECO u"), "ECO uno");
    EXPECT_EQ(helper.exitCode(), 3);
    EXPECT_EQ(helper.lines(), QStringList({"PRONTO ", "ECO uno", "ECO due"}));
    EXPECT_FALSE(helper.errorOutput().contains("ECO"));

    // A new start begins afresh.
    ASSERT_TRUE(helper.startRole(QStringLiteral("nessuno"), {}));
    EXPECT_EQ(helper.exitCode(), 2);
    EXPECT_TRUE(helper.lines().isEmpty());
    EXPECT_TRUE(helper.errorOutput().contains("no helper role \"nessuno\""))
        << helper.errorOutput().constData();
}

class TempAliasesTest : public ::testing::TestWithParam<DriverKind> {
protected:
    // A skip in SetUp keeps the test's body from running, so no test here touches an engine that
    // is missing.
    void SetUp() override { POS_SKIP_WITHOUT_ENGINE(GetParam()); }
};

TEST_P(TempAliasesTest, TwoSetsOfAliasesOfTheSameNameDoNotMeet)
{
    TempAliases first(GetParam());
    TempAliases second(GetParam());
    first.add(QStringLiteral("CUVOMATEURO"));
    second.add(QStringLiteral("CUVOMATEURO"));
    // The session has one configuration at a time, so each database is created before the session
    // moves on to the next set. The first one stays open across the change, and the row written
    // through it must not show up in the second.
    first.useInSession(TestSupport::session());
    auto a = TempAliases::create(TestSupport::session(), QStringLiteral("CUVOMATEURO"));
    second.useInSession(TestSupport::session());
    auto b = TempAliases::create(TestSupport::session(), QStringLiteral("CUVOMATEURO"));
    a->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (1, 10)"));
    EXPECT_EQ(count(*a, QStringLiteral("T_iva")), 1);
    EXPECT_EQ(count(*b, QStringLiteral("T_iva")), 0);
    if (GetParam() == DriverKind::Sqlite)
        EXPECT_TRUE(QFile::exists(a->filePath()));
    else
        EXPECT_EQ(first.schemas().size(), 1);
}

TEST_P(TempAliasesTest, TheSchemasGoAtTheEnd)
{
    if (GetParam() == DriverKind::Sqlite)
        GTEST_SKIP() << "the SQLite files go with the temporary folder";
    // Declared outside the block, because the name is needed after the aliases that made the
    // schema are gone.
    QString schema;
    {
        TempAliases aliases(GetParam());
        schema = aliases.add(QStringLiteral("CUVOMATEURO")).schema;
        aliases.useInSession(TestSupport::session());
        // The returned database is not kept, so it closes at the end of this statement, before the
        // aliases go and drop their schema.
        TempAliases::create(TestSupport::session(), QStringLiteral("CUVOMATEURO"));
    }
    // Asking the server needs a connection, and the first set's schema is gone by now, so a second
    // set provides one. It is opened without creating tables, since the query reads only the
    // server's own catalogue.
    TempAliases other(GetParam());
    other.add(QStringLiteral("CUVOTAPEURO"));
    other.useInSession(TestSupport::session());
    auto db = TempAliases::open(TestSupport::session(), QStringLiteral("CUVOTAPEURO"));
    QSqlQuery q = db->exec(
        QStringLiteral(
            "SELECT COUNT(*) AS QUANTI FROM information_schema.schemata WHERE schema_name = :S"),
        {{QStringLiteral("S"), schema}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("QUANTI")).toInt(), 0);
}

TEST_P(TempAliasesTest, SaleStationHasItsThreeAliasesAndItsTemporaryDatabase)
{
    TestSupport::SaleStation station(GetParam());
    station.cuvo().exec(
        QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE) VALUES (1, 'Pizza')"));
    // The counts of 0 also prove that the tables exist and answer, each in its own database.
    EXPECT_EQ(count(station.cuvo(), QStringLiteral("Tab_arti")), 1);
    EXPECT_EQ(count(station.touch(), QStringLiteral("A_GRUPPI")), 0);
    EXPECT_EQ(count(station.prova(), QStringLiteral("Venditat")), 0);
    EXPECT_EQ(count(station.temp(), QStringLiteral("RICEVUTACUMULATIVAT")), 0);
    EXPECT_TRUE(station.temp().filePath().startsWith(station.filePath(QStringLiteral("priv"))));
}

// The second program of a station: joins the test's station and reports what it sees.
//   INI PRIVDIR   prints the articles of the sale database and whether its own
//                 temporary database lies in PRIVDIR
POS_HELPER_ROLE(stazione)
{
    // Both arguments are required: at() does not allow an index beyond the list.
    const auto station = TestSupport::SaleStation::join(arguments.at(0), arguments.at(1));
    TestSupport::say(QByteArray::number(count(station->cuvo(), QStringLiteral("Tab_arti"))) + ' '
        + (station->temp().filePath().startsWith(arguments.at(1)) ? "priv" : "altrove"));
    return 0;
}

TEST_P(TempAliasesTest, AHelperProcessJoinsTheSaleStation)
{
    TestSupport::SaleStation station(GetParam());
    station.cuvo().exec(
        QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE) VALUES (1, 'Pizza')"));
    HelperProcess helper;
    // The helper gets a private folder other than the station's own. "1 priv" means that it saw
    // the article inserted above and that its temporary database lies in priv2; a path in the
    // station's priv would not start with priv2 and would give "altrove".
    ASSERT_TRUE(helper.startRole(QStringLiteral("stazione"),
        {station.iniFile(), station.filePath(QStringLiteral("priv2"))}));
    EXPECT_EQ(helper.readLine(), "1 priv");
    ASSERT_TRUE(helper.waitForExit());
    EXPECT_EQ(helper.process().exitCode(), 0);
}

// The TEST_P cases above run only through this line, once for each engine.
POS_INSTANTIATE_ON_ENGINES(TempAliasesTest);

// A column read by a name its statement does not give fails the test that does it.
TEST(TestSupport, AColumnReadByAWrongNameFailsTheTest)
{
    // This relies on the handler runTests installed. The macro catches the failure the warning
    // adds and passes only if there is exactly one with this text, so the failure does not count
    // against this test.
    EXPECT_NONFATAL_FAILURE(qWarning("QSqlQuery::value: unknown field name 'DESCRIZONE'"),
        "unknown field name 'DESCRIZONE'");
}
