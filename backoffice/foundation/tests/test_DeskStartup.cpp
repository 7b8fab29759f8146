/*
 * Exercises the desk's start at two levels. The ModuleOrderTest cases drive TDmStartup alone with
 * hand-registered creators, so the order, the progress count and the stop on an error show without
 * a database. The DeskStartupTest cases run TDeskStartup on test databases: prepare() reads the
 * configuration, then open() opens the databases and tables, fills the catalogue and creates the
 * modules through the same registry. Creators must therefore be registered before CreateAll() or
 * open() runs.
 */
#include "DbEngineConfig.h"
#include "DeskTestSupport.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "TDeskStartup.h"
#include "TDmStartup.h"
#include "TEventLog.h"
#include "TGlobalSettings.h"
#include "TLookupCatalogue.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QSqlQuery>

using desk::TDmStartup;
using desk::TModuleRegistry;
using desk::TStartupContext;

namespace {

// Stands in for a module: its constructor appends the name, so the log's order is the order of
// creation.
class Recorder : public QObject {
public:
    Recorder(QStringList *log, const QString &name) { log->append(name); }
};

class ModuleOrderTest : public ::testing::Test {
protected:
    TModuleRegistry m_registry;
};

TEST_F(ModuleOrderTest, ModulesAreCreatedInTheFixedOrderWithOneStepEach)
{
    QStringList created;
    // Registered out of order: creation follows the steps.
    for (const char *name : {"TDmArchiviazione", "TDmModificaTavolo", "TDmBadge", "TDmSondeo"}) {
        const QString n = QLatin1String(name);
        // The name is captured by value because the creator runs after this loop turn has ended;
        // the log is shared by reference, so all the creators write to one list.
        m_registry.registerModule(n, [&created, n](const TStartupContext &, QObject *) {
            return new Recorder(&created, n);
        });
    }
    EXPECT_ANY_THROW(m_registry.registerModule(QStringLiteral("TDmInventato"), {}));

    for (bool sondeo : {false, true}) {
        // The log outlives the turn, while TDmStartup is built anew: without clearing, the second
        // turn would also hold the first one's names.
        created.clear();
        int steps = 0;
        TDmStartup startup(m_registry, {});
        // The callback counts steps, not modules: with four creators registered the count still
        // reaches 29, so a step without a creator moves the bar too.
        startup.setProgress([&steps] { ++steps; });
        startup.CreateAll(sondeo);
        const QStringList expected = sondeo
            ? QStringList {QStringLiteral("TDmBadge"), QStringLiteral("TDmModificaTavolo"),
                QStringLiteral("TDmSondeo"), QStringLiteral("TDmArchiviazione")}
            : QStringList {QStringLiteral("TDmBadge"), QStringLiteral("TDmModificaTavolo"),
                QStringLiteral("TDmArchiviazione")};
        EXPECT_EQ(created, expected);
        EXPECT_EQ(startup.createdModules(), expected);
        // 49 + 29 = 78 on the bar: one short without TDmSondeo.
        EXPECT_EQ(steps, sondeo ? 29 : 28);
        EXPECT_NE(startup.module(QStringLiteral("TDmModificaTavolo")), nullptr);
        // A known step whose module was not registered gives null, not an error.
        EXPECT_EQ(startup.module(QStringLiteral("TDmVendita")), nullptr);
    }
    EXPECT_EQ(TDmStartup::steps().size(), 29);
    // Index 20 is the twenty-first step, counting from zero.
    EXPECT_EQ(TDmStartup::steps().at(20).className, QStringLiteral("TDmModificaTavolo"));
}

TEST_F(ModuleOrderTest, AFailingModuleStopsTheCreation)
{
    QStringList created;
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void, not a QObject pointer.
    m_registry.registerModule(
        QStringLiteral("TDmBadge"), [](const TStartupContext &, QObject *) -> QObject * {
            throw OperationError(QStringLiteral("TDmBadge: tabella mancante"));
        });
    m_registry.registerModule(
        QStringLiteral("TDmVendita"), [&created](const TStartupContext &, QObject *) {
            return new Recorder(&created, QStringLiteral("TDmVendita"));
        });
    TDmStartup startup(m_registry, {});
    EXPECT_THROW(startup.CreateAll(false), std::runtime_error);
    // TDmVendita is registered but comes after TDmBadge in the steps, so the exception leaves its
    // creator uncalled.
    EXPECT_TRUE(created.isEmpty());
}

class DeskStartupTest : public DeskDbTest {
protected:
    void SetUp() override
    {
        DeskDbTest::SetUp();
        // A skip raised in the base SetUp returns from that function only; without this check the
        // aliases and the ini would still be written.
        if (IsSkipped())
            return;
        for (const char *a : {"CUVOMATEURO", "CUVORCONFIGEURO", "CUVOTAPEURO"})
            addAlias(QLatin1String(a));
        // The company code 7 is read back through settings() below. SalvaSondeo=0 goes with the
        // progress count ending one step under ProgressMaximum.
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("Cuvodesk.ini")),
            QByteArrayLiteral(
                "[Identificazione]\nCodice Ditta=7\n[Personalizzazioni]\nSalvaSondeo=0\n"));
    }
    void TearDown() override { DeskDbTest::TearDown(); }
    ScriptedPrompter m_prompter;
    TModuleRegistry m_registry;
};

TEST_P(DeskStartupTest, OpensDatabasesCatalogueAndModules)
{
    {
        auto db = openDb(QStringLiteral("CUVOMATEURO"));
        db->exec(QStringLiteral("INSERT INTO Cliente (ID, DESCRIZIONE) VALUES (1, :D)"),
            {{QStringLiteral("D"),
                QStringLiteral("Trattoria di prova con un nome molto lungo oltre quaranta")}});
    }
    QStringList created;
    m_registry.registerModule(
        QStringLiteral("TDmModificaTavolo"), [&created](const TStartupContext &c, QObject *) {
            // Checked inside the creator: the catalogue must already hold its tables when a module
            // is created.
            EXPECT_NE(c.catalogue->table(1), nullptr);
            return new Recorder(&created, QStringLiteral("TDmModificaTavolo"));
        });
    // Stored before prepare(), which is what picks it up: a newly built TDeskStartup still answers
    // with its default key, and the configured one appears after prepare().
    DbEngineConfig(m_ini).setEngineSetting(
        QStringLiteral("PasswordCipherKey"), QStringLiteral("ChiaveXY"));
    TDeskStartup startup(TestSupport::session(), m_prompter, m_registry);
    EXPECT_EQ(startup.passwordCipherKey(), QStringLiteral("Vob3LIRA"));
    ASSERT_TRUE(startup.prepare());
    EXPECT_EQ(startup.passwordCipherKey(), QStringLiteral("ChiaveXY"));
    EXPECT_EQ(startup.settings().CodiceDitta, 7);
    int steps = 0;
    startup.open([&steps] { ++steps; });
    EXPECT_EQ(steps, TDeskStartup::ProgressMaximum - 1);
    EXPECT_EQ(created, QStringList {QStringLiteral("TDmModificaTavolo")});
    // The description inserted above is cut to 40 characters, so "lungo" ends at "lun".
    EXPECT_EQ(
        startup.settings().CompanyName, QStringLiteral("Trattoria di prova con un nome molto lun"));
    for (int n : {8, 9, 12, 13, 14, 18})
        EXPECT_EQ(startup.catalogue()->table(n), nullptr) << n;
    // The sales' heads and lines and the deposits grow with the business: not read whole at
    // start.
    for (int n : {26, 27, 34})
        EXPECT_EQ(startup.catalogue()->table(n), nullptr) << n;
    Table *filtered = startup.catalogue()->table(46);
    ASSERT_NE(filtered, nullptr);
    EXPECT_TRUE(filtered->active());
    EXPECT_EQ(startup.catalogue()->table(1)->database(), startup.rrConfig());

    // The log of unhandled errors: IDs follow on from the last row.
    EXPECT_TRUE(TEventLog::WriteLog(startup.cuvoro(), QStringLiteral("primo"), true, 1));
    // The flag chooses the letter in FL_ERRORE, true giving E and false W, and the last argument
    // lands in CD_MODALRESULT.
    EXPECT_TRUE(TEventLog::WriteLog(startup.cuvoro(), QStringLiteral("secondo"), false, 6));
    QSqlQuery q = startup.cuvoro()->exec(QStringLiteral(
        "SELECT ID, FL_ERRORE, DD_MESSAGGIO, CD_MODALRESULT, CT_CASSA FROM M_LOG ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("FL_ERRORE")).toString(), QStringLiteral("E"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(q.value(QStringLiteral("FL_ERRORE")).toString(), QStringLiteral("W"));
    EXPECT_EQ(q.value(QStringLiteral("CD_MODALRESULT")).toInt(), 6);
    // Without a database the log reports failure by its return value, so an error handler can call
    // it before the databases are open.
    EXPECT_FALSE(TEventLog::WriteLog(nullptr, QStringLiteral("x"), true, 1));
}

TEST_P(DeskStartupTest, AMissingTableStopsTheOpening)
{
    {
        auto db = openDb(QStringLiteral("CUVOMATEURO"));
        db->exec(QStringLiteral("DROP TABLE TAB_CDC"));
    }
    TDeskStartup startup(TestSupport::session(), m_prompter, m_registry);
    ASSERT_TRUE(startup.prepare());
    int steps = 0;
    // prepare() does not notice the dropped table; open() fails on it after ten steps, before the
    // modules object exists, hence the null modules() below.
    EXPECT_ANY_THROW(startup.open([&steps] { ++steps; }));
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(startup.modules(), nullptr);
}

// TEST_P bodies run only through an instantiation of their suite.
DESK_DB_INSTANTIATE(DeskStartupTest);

} // namespace
