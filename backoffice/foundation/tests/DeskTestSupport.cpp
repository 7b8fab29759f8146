/*
 * Gives each database test its own folder and alias file. SetUp points the program folder and the
 * shared test session at them, addAlias() must create an alias before openDb() opens it, and
 * TearDown drops the aliases.
 */
#include "DeskTestSupport.h"

#include "ProgramFolder.h"
#include "TempAliases.h"

#include <utility>

void DeskDbTest::SetUp()
{
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::setPath(m_dir.path());
    m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam(), m_dir.path());
    m_ini = m_aliases->iniFile();
    m_aliases->useInSession(TestSupport::session());
}

void DeskDbTest::addAlias(const QString &alias, const QString &sqliteFolder)
{
    m_aliases->add(
        alias, sqliteFolder.isEmpty() ? QStringLiteral("data-") + alias.toLower() : sqliteFolder);
    TestSupport::TempAliases::create(TestSupport::session(), alias);
}

std::unique_ptr<Database> DeskDbTest::openDb(const QString &alias)
{
    return TestSupport::TempAliases::open(TestSupport::session(), alias);
}

void DeskDbTest::TearDown()
{
    m_aliases.reset();
}

DeskOneDbTest::DeskOneDbTest(QString alias)
    : m_alias(std::move(alias))
{
}

void DeskOneDbTest::SetUp()
{
    DeskDbTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // again here before any database is touched.
    if (IsSkipped() || HasFatalFailure())
        return;
    addAlias(m_alias);
    db = openDb(m_alias);
    if (!HasFatalFailure())
        SetUpDb();
}

void DeskOneDbTest::TearDown()
{
    // The database closes before the aliases it was opened through are dropped.
    db.reset();
    DeskDbTest::TearDown();
}
