/*
 * Checks the switch from network to local database paths and back, the command that connects the
 * network unit, and the choice of the session's private folder. Each test builds an engine file
 * and a program ini in a temporary directory, then plays a program start by constructing a
 * TDbFailOver on them. What one start leaves for the next lives in the ini and the engine
 * configuration, not in that object. The network is simulated by a folder that is present or
 * absent, and a scripted prompter records questions and errors so that the tests can count them.
 */
#include "DbEngineConfig.h"
#include "DeskTestSupport.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TDbFailOver.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Takes the first parameter line of the alias and returns what follows the equals sign. The tests
// therefore rely on the path being that first line. An alias without lines goes through as an
// empty string, because value(0) does not fail on an empty list.
QString pathOf(DbEngineConfig &engine, const QString &alias)
{
    return TDbFailOver::ValoreDopoUguale(engine.aliasParamLines(alias).value(0));
}

// GoogleTest builds a new fixture for each test, so paths and flags changed by one test do not
// reach the next. m_dir is declared first and so destroyed last: the ini and engine objects are
// gone before their folder is removed.
class FailOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Relative names in the two files, such as server/netdir, are meant to resolve inside the
        // temporary directory, so the program folder has to point there before any check runs.
        ProgramFolder::setPath(m_dir.path());
        m_net = m_dir.filePath(QStringLiteral("server/dati"));
        m_netDir = m_dir.filePath(QStringLiteral("server/netdir"));
        // The alias paths are absolute network paths, while NetDir is relative to the program
        // folder. Both files must be on disk before the objects below are built from them.
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("dbengine.ini")),
            QStringLiteral("[Engine]\nNetDir=server/netdir\n\n"
                           "[CUVOMATEURO]\nDRIVER=SQLITE\nPATH=%1/mat\n\n"
                           "[CUVORCONFIGEURO]\nDRIVER=SQLITE\nPATH=%1/cfg\n")
                .arg(m_net)
                .toUtf8());
        // There is no NET ALIAS section and no UltimoAvvioInLocale key at the start, so finding
        // either later shows that a start wrote it.
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("Cuvodesk.ini")),
            QByteArrayLiteral(
                "[Database]\nControlloReteDisponibile=1\n\n"
                "[LOCAL ALIAS]\nCUVOMATEURO=locale/mat\nCUVORCONFIGEURO=locale/cfg\n"));
        m_ini = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("Cuvodesk.ini")));
        m_engine = std::make_unique<DbEngineConfig>(m_dir.filePath(QStringLiteral("dbengine.ini")));
    }
    // The check looks for the NetDir folder, so creating or removing it is enough to turn the
    // network on or off. The data folder server/dati is never created, and the paths below it are
    // compared as text only.
    void setNetworkReachable(bool on)
    {
        if (on)
            QDir().mkpath(m_netDir);
        else
            QDir(m_netDir).removeRecursively();
    }

    QTemporaryDir m_dir;
    QString m_net, m_netDir;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<DbEngineConfig> m_engine;
    ScriptedPrompter m_prompter;
};

TEST_F(FailOverTest, UnreachableNetworkSwitchesToLocalAndBackWhenItReturns)
{
    setNetworkReachable(false);
    {
        // The block ends the first start before the results are read, and the later starts use new
        // objects on the same ini and engine.
        TDbFailOver f(*m_ini, *m_engine, m_prompter);
        EXPECT_TRUE(f.CheckReteDisponibile());
        EXPECT_EQ(f.networkControlFolder(), ProgramFolder::path());
    }
    // Stops the test here if no question was asked, since the next check indexes the list.
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_TRUE(
        m_prompter.questions[0].startsWith(QStringLiteral("Accesso alla rete non disponibile.")));
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), QStringLiteral("locale/mat"));
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVORCONFIGEURO")), QStringLiteral("locale/cfg"));
    // The network path has to be saved before the alias is overwritten with the local one,
    // otherwise there would be nothing to return to.
    EXPECT_EQ(m_ini->readString(QStringLiteral("NET ALIAS"), QStringLiteral("CUVOMATEURO")),
        m_net + QStringLiteral("/mat"));
    EXPECT_EQ(
        m_ini->readInteger(QStringLiteral("DataBase"), QStringLiteral("UltimoAvvioInLocale")), 1);

    // A second local start keeps the network paths saved by the first.
    TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile();
    // At the second start the engine already holds locale/cfg. Saving the current paths again
    // would put that in NET ALIAS and lose the network path.
    EXPECT_EQ(m_ini->readString(QStringLiteral("NET ALIAS"), QStringLiteral("CUVORCONFIGEURO")),
        m_net + QStringLiteral("/cfg"));

    // The network is back: its paths return and the flag is cleared, without a question.
    setNetworkReachable(true);
    EXPECT_TRUE(TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile());
    // The two questions come from the two local starts; the third start added none.
    EXPECT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), m_net + QStringLiteral("/mat"));
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVORCONFIGEURO")), m_net + QStringLiteral("/cfg"));
    EXPECT_EQ(
        m_ini->readInteger(QStringLiteral("Database"), QStringLiteral("UltimoAvvioInLocale")), 0);
}

TEST_F(FailOverTest, ReachableNetworkKeepsTheNetworkPaths)
{
    setNetworkReachable(true);
    EXPECT_TRUE(TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile());
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), m_net + QStringLiteral("/mat"));
    // No switch took place, so no network paths were set aside.
    EXPECT_FALSE(m_ini->sectionExists(QStringLiteral("NET ALIAS")));
}

TEST_F(FailOverTest, RefusingLocalDataStopsWithoutChanges)
{
    setNetworkReachable(false);
    // Scripts a refusal. With no answers set, as in the first test, the prompter accepts local
    // data.
    m_prompter.answers = {false};
    EXPECT_FALSE(TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile());
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), m_net + QStringLiteral("/mat"));
    // The key is missing from the ini written in SetUp, so 0 here also means that the refused
    // start did not set it.
    EXPECT_EQ(
        m_ini->readInteger(QStringLiteral("Database"), QStringLiteral("UltimoAvvioInLocale")), 0);
}

TEST_F(FailOverTest, NoCheckWhenNotConfigured)
{
    m_ini->writeInteger(QStringLiteral("Database"), QStringLiteral("ControlloReteDisponibile"), 0);
    setNetworkReachable(false);
    // With the setting at 0 the start succeeds although the folder is missing, and the aliases
    // keep their network paths.
    EXPECT_TRUE(TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile());
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), m_net + QStringLiteral("/mat"));
}

TEST_F(FailOverTest, RestoreRewritesPathsDifferingOnlyInCase)
{
    // Sets up the state after a local start, with a saved path ending in /MAT while the engine
    // holds /mat. A comparison that ignores case would see no difference and leave /mat, which is
    // wrong where file names are case sensitive.
    m_ini->writeString(
        QStringLiteral("NET ALIAS"), QStringLiteral("CUVOMATEURO"), m_net + QStringLiteral("/MAT"));
    m_ini->writeInteger(QStringLiteral("Database"), QStringLiteral("UltimoAvvioInLocale"), 1);
    setNetworkReachable(true);
    TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile();
    EXPECT_EQ(pathOf(*m_engine, QStringLiteral("CUVOMATEURO")), m_net + QStringLiteral("/MAT"));
}

TEST_F(FailOverTest, UnknownLocalAliasRaises)
{
    // The engine file defines no alias with this name, so the switch to local paths has nothing to
    // change for it and must raise instead of skipping it.
    m_ini->writeString(
        QStringLiteral("LOCAL ALIAS"), QStringLiteral("SCONOSCIUTO"), QStringLiteral("x"));
    setNetworkReachable(false);
    EXPECT_ANY_THROW(TDbFailOver(*m_ini, *m_engine, m_prompter).CheckReteDisponibile());
}

TEST_F(FailOverTest, MountCommandRunsWithoutShellAndReportsFailure)
{
    m_ini->writeString(QStringLiteral("NetConnection"), QStringLiteral("LetteraConnessione"),
        QStringLiteral("mnt"));
    m_ini->writeString(QStringLiteral("NetConnection"), QStringLiteral("PathConnessione"),
        QStringLiteral("//srv/dati; rm -rf /"));
    // The command is split into words before the placeholders are filled: %1 takes the connection
    // path and %2 the mount point, resolved against the program folder. A path with spaces and a
    // semicolon thus stays one argument, and the runner gets monta with exactly three arguments.
    m_ini->writeString(QStringLiteral("NetConnection"), QStringLiteral("ComandoConnessione"),
        QStringLiteral("monta --rw %1 %2"));
    TDbFailOver f(*m_ini, *m_engine, m_prompter);
    QString program;
    QStringList args;
    int exitCode = 0;
    // Captures by reference, so changing exitCode later changes what the next call returns. The
    // error text is set even when the code is 0, which shows that the exit code decides and not
    // the text.
    f.setCommandRunner([&](const QString &p, const QStringList &a, QString *error) {
        program = p;
        args = a;
        *error = QStringLiteral("accesso negato");
        return exitCode;
    });
    EXPECT_TRUE(f.ConnettiUnitaRete());
    EXPECT_EQ(program, QStringLiteral("monta"));
    EXPECT_EQ(args,
        (QStringList {QStringLiteral("--rw"), QStringLiteral("//srv/dati; rm -rf /"),
            m_dir.filePath(QStringLiteral("mnt"))}));
    // A nonzero code makes the connection fail, and the runner's text is appended to the message
    // shown.
    exitCode = 32;
    EXPECT_FALSE(f.ConnettiUnitaRete());
    ASSERT_EQ(m_prompter.errors.size(), 1);
    EXPECT_EQ(
        m_prompter.errors[0], QStringLiteral("Errore di connessione di rete.\n\raccesso negato"));
    // A mount point already in use is not an error.
    TestSupport::writeFile(m_dir.filePath(QStringLiteral("mnt/file")), "x");
    // Emptied so that a call to the runner would show up. exitCode is still 32, so running the
    // command again would also make the connection fail.
    program.clear();
    EXPECT_TRUE(f.ConnettiUnitaRete());
    EXPECT_TRUE(program.isEmpty());
}

TEST_F(FailOverTest, PrivateDirWithOrWithoutSlashesAndFallback)
{
    for (const QString &name :
        {QStringLiteral("\\PRIV"), QStringLiteral("PRIV\\"), QStringLiteral("PRIV")}) {
        // The session is shared by all the calls here, so each check sees what the latest call
        // left. A backslash before or after the name must not change the resulting folder.
        SetSessionPrivateDir(TestSupport::session(), name);
        EXPECT_EQ(TestSupport::session().privateDir(), m_dir.filePath(QStringLiteral("PRIV")));
    }
    // A file in the way: the session gets PRIV2.
    TestSupport::writeFile(m_dir.filePath(QStringLiteral("BLOCCATO")), "x");
    SetSessionPrivateDir(TestSupport::session(), QStringLiteral("BLOCCATO"));
    EXPECT_EQ(TestSupport::session().privateDir(), m_dir.filePath(QStringLiteral("BLOCCATO2")));
    // Nothing for an empty name.
    SetSessionPrivateDir(TestSupport::session(), QString());
    // The folder from the previous call stays in place; an empty name does not reset it.
    EXPECT_EQ(TestSupport::session().privateDir(), m_dir.filePath(QStringLiteral("BLOCCATO2")));
}

} // namespace
