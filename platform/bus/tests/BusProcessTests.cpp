#include "BusEndpoint.h"
#include "HelperProcess.h"
#include "LocalBus.h"
#include "PrevInstance.h"
#include "ProgramFolder.h"
#include "TableChange.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using TestSupport::HelperProcess;

namespace {

// Programs started for real, on a bus folder of their own.
class BusProcessTest : public ::testing::Test {
protected:
    void SetUp() override { LocalBus::setFolder(dir.path()); }
    void TearDown() override { LocalBus::setFolder({}); }

    std::unique_ptr<HelperProcess> start(const QStringList &args)
    {
        auto p = std::make_unique<HelperProcess>();
        p->setEnvironment(QStringLiteral("POS_BUS_DIR"), dir.path());
        p->keepErrorOutput();
        EXPECT_TRUE(p->start(QStringLiteral(BUS_TEST_PEER), args)) << qPrintable(args.join(' '));
        return p;
    }
    std::unique_ptr<HelperProcess> startReady(const QStringList &args)
    {
        auto p = start(args);
        EXPECT_EQ(p->waitForLine("READY"), "READY") << qPrintable(args.join(' '));
        return p;
    }
    // How many posts the peer's window of that class has received.
    qint64 postsReceivedBy(const QString &className)
    {
        const auto answers = LocalBus::sendMessageToAll(
            className, LocalBus::registerMessage("BUS_TEST_COUNT"), 0, 0);
        return answers.size() == 1 ? answers[0].result : -1;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(BusProcessTest, SecondOfficeInstanceRaisesTheFirstAndEnds)
{
    auto first = startReady({"office", "TFRM_STARTUP"});
    auto second = start({"office", "TFRM_STARTUP", "--dir", "x"});
    EXPECT_EQ(second->exitCode(), PrevInstance::ExitCodeRunning);
    EXPECT_FALSE(second->lines().contains("READY"));
    // The second start says why it ended, and which program it brought forward.
    const QString errors = QString::fromUtf8(second->errorOutput());
    EXPECT_TRUE(errors.contains(QStringLiteral("già in esecuzione su questo PC (processo %1), "
                                               "portato in primo piano")
                                    .arg(first->process().processId())))
        << errors.toStdString();
    // The first one was minimised: it is shown again, restored and active.
    EXPECT_EQ(first->waitForLine("RAISED"), "RAISED visible=1 minimized=0 active=1");

    // Another program's start-up class is not an instance of this one.
    auto server = startReady({"office", "TWnMonitor"});
}

TEST_F(BusProcessTest, MultiSwitchSkipsTheHandshake)
{
    auto first = startReady({"office", "TFRM_STARTUP"});
    auto multi = startReady({"office", "TFRM_STARTUP", "/Multi"});
    EXPECT_TRUE(first->lines().filter("RAISED").isEmpty());
    // The instance started with /multi never stored an id: it answers 0 and stops no one,
    // while the first one still stops a third start.
    auto third = start({"office", "TFRM_STARTUP"});
    EXPECT_EQ(third->exitCode(), PrevInstance::ExitCodeRunning);
    EXPECT_TRUE(multi->lines().filter("RAISED").isEmpty());
    EXPECT_FALSE(first->waitForLine("RAISED").isEmpty());

    first->kill();
    auto fourth = startReady({"office", "TFRM_STARTUP"});
}

TEST_F(BusProcessTest, TouchCheckRunsOnlyWhenTheSettingAsks)
{
    auto first = startReady({"touch", "1"});
    auto unchecked = startReady({"touch", "0"});
    auto second = start({"touch", "1"});
    EXPECT_EQ(second->exitCode(), PrevInstance::ExitCodeRunning);
    const QString errors = QString::fromUtf8(second->errorOutput());
    EXPECT_TRUE(errors.contains(QStringLiteral("già in esecuzione"))) << errors.toStdString();
    EXPECT_FALSE(first->waitForLine("RAISED").isEmpty());
    // An office instance of another class with the other id is not a touch instance.
    auto office = startReady({"office", "TFRM_STARTUP"});
}

TEST_F(BusProcessTest, TableChangeReachesTheTableViewsOfOtherPrograms)
{
    auto vista = startReady({"listen", "TWnVistaTavoli"});
    auto touch = startReady({"listen", "TWnSaleTouch"});
    auto comanda = startReady({"listen", "TWnTouchComanda", "TWnAltro"});
    const quint32 msg = TableChange::messageId();
    ASSERT_NE(msg, 0u);
    const qint32 packed = TableChange::PackTableState(4, 4, 10);

    TableChange::postTableChange(msg, 12, packed);
    const QString expected = QStringLiteral(" %1 12 %2").arg(msg).arg(packed);
    EXPECT_EQ(vista->waitForLine("POST"), ("POST TWnVistaTavoli" + expected).toUtf8());
    const QString atTouch = QString::fromUtf8(touch->waitForLine("POST"));
    EXPECT_EQ(atTouch, "POST TWnSaleTouch" + expected);
    const auto state = TableChange::unpackTableState(atTouch.section(' ', 4).toLongLong());
    EXPECT_EQ(state, (TableChange::TableState {4, 4, 10}));
    // No document kind: the order screen and other classes get nothing.
    EXPECT_EQ(postsReceivedBy("TWnTouchComanda"), 0);
    EXPECT_EQ(postsReceivedBy("TWnAltro"), 0);

    // A bill request of kind 3 also tells the order screen.
    TableChange::postTableChange(msg, 13, packed, 3);
    EXPECT_EQ(comanda->waitForLine("POST"),
        QStringLiteral("POST TWnTouchComanda %1 13 3").arg(msg).toUtf8());
    EXPECT_EQ(postsReceivedBy("TWnAltro"), 0);

    // A program that registers the name gets the same number.
    auto other = start({"message", "win_msg_tavoli"});
    EXPECT_EQ(other->waitForLine(""), QByteArray::number(msg));
}

// Two stations on one PC: both rooms screens hear a table change; a station's own change
// reaches the other programs' rooms screens and the handheld server's window.
TEST_F(BusProcessTest, EveryRoomsScreenOfThePcHearsATableChange)
{
    auto touch1 = startReady({"listen", "TWnSaleTouch"});
    auto touch2 = startReady({"listen", "TWnSaleTouch"});
    auto server = startReady({"listen", "TWnMonitor"});
    const quint32 msg = TableChange::messageId();
    ASSERT_NE(msg, 0u);
    const qint32 packed = TableChange::PackTableState(1, 2, 0);

    TableChange::postTableChange(msg, 3, packed);
    const QByteArray perTre
        = QStringLiteral("POST TWnSaleTouch %1 3 %2").arg(msg).arg(packed).toUtf8();
    EXPECT_EQ(touch1->waitForLine("POST"), perTre);
    EXPECT_EQ(touch2->waitForLine("POST"), perTre);

    TableChange::postStationChange(msg, 7, packed);
    const QString perSette = QStringLiteral(" %1 7 %2").arg(msg).arg(packed);
    EXPECT_EQ(touch1->waitForLine("POST"), ("POST TWnSaleTouch" + perSette).toUtf8());
    EXPECT_EQ(touch2->waitForLine("POST"), ("POST TWnSaleTouch" + perSette).toUtf8());
    EXPECT_EQ(server->waitForLine("POST"), ("POST TWnMonitor" + perSette).toUtf8());
    // The server's own changes never go back to it.
    EXPECT_EQ(postsReceivedBy("TWnMonitor"), 1);
}

TEST_F(BusProcessTest, KilledReceiverDoesNotStopTheNextPost)
{
    auto first = startReady({"listen", "TWnVistaTavoli"});
    auto second = startReady({"listen", "TWnVistaTavoli"});
    auto third = startReady({"listen", "TWnVistaTavoli"});
    EXPECT_EQ(LocalBus::postMessageToAll("TWnVistaTavoli", 0xC123, 1, 2), 3);
    for (auto *p : {first.get(), second.get(), third.get()})
        EXPECT_EQ(p->waitForLine("POST"), "POST TWnVistaTavoli 49443 1 2");

    // The oldest window is the first of its class; its program dies and leaves its socket.
    const auto windows = LocalBus::windows("TWnVistaTavoli");
    ASSERT_EQ(windows.size(), 3);
    ASSERT_EQ(windows[0].pid, first->process().processId());
    first->kill();
    ASSERT_TRUE(QFile::exists(windows[0].path));

    EXPECT_TRUE(LocalBus::postMessage("TWnVistaTavoli", 0xC123, 3, 4));
    EXPECT_EQ(second->waitForLine("POST"), "POST TWnVistaTavoli 49443 3 4");
    EXPECT_FALSE(QFile::exists(windows[0].path));
    EXPECT_EQ(LocalBus::postMessageToAll("TWnVistaTavoli", 0xC123, 5, 6), 2);
    EXPECT_EQ(second->waitForLine("POST"), "POST TWnVistaTavoli 49443 5 6");
    EXPECT_EQ(third->waitForLine("POST"), "POST TWnVistaTavoli 49443 5 6");
    EXPECT_EQ(third->lines().filter("3 4").size(), 0);
}

TEST_F(BusProcessTest, RunningProgramFoundByTitle)
{
    auto office = startReady({"office", "TFRM_STARTUP"});
    EXPECT_TRUE(LocalBus::findWindow({}, "peer tfrm_startup"));
    EXPECT_TRUE(LocalBus::findWindow("TFRM_STARTUP"));
    EXPECT_FALSE(LocalBus::findWindow({}, "Zelvar"));
    office->kill();
    EXPECT_FALSE(LocalBus::findWindow({}, "Peer TFRM_STARTUP"));
    EXPECT_FALSE(LocalBus::findWindow("TFRM_STARTUP"));
}

namespace {

// Two venues on one PC, each with its handheld server and its tills, on the buses the
// programs find themselves from their venue's dbengine.ini (no bus folder given).
class BusVenuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && venues.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_oldBus = qgetenv("POS_BUS_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qunsetenv("POS_BUS_DIR");
        LocalBus::setFolder({});
        m_oldFolder = ProgramFolder::path();
    }
    void TearDown() override
    {
        ProgramFolder::setPath(m_oldFolder);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        if (m_oldBus.isEmpty())
            qunsetenv("POS_BUS_DIR");
        else
            qputenv("POS_BUS_DIR", m_oldBus);
    }
    // dbengine.ini in the folder, its main alias as given.
    QString venue(const QString &folder, const QByteArray &mainAlias)
    {
        const QString ini = venues.filePath(folder + QStringLiteral("/dbengine.ini"));
        TestSupport::writeFile(ini, "[CUVOMATEURO]\n" + mainAlias);
        return ini;
    }
    std::unique_ptr<HelperProcess> start(const QString &venueIni, const QStringList &args)
    {
        auto p = std::make_unique<HelperProcess>();
        p->setEnvironment(QStringLiteral("POS_TEST_VENUE"), venueIni);
        p->setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        p->keepErrorOutput();
        EXPECT_TRUE(p->start(QStringLiteral(BUS_TEST_PEER), args)) << qPrintable(args.join(' '));
        return p;
    }
    std::unique_ptr<HelperProcess> startReady(const QString &venueIni, const QStringList &args)
    {
        auto p = start(venueIni, args);
        EXPECT_EQ(p->waitForLine("READY"), "READY") << qPrintable(args.join(' '));
        return p;
    }
    qint64 postsReceivedBy(const QString &venueIni, const QString &className)
    {
        ProgramFolder::setPath(QFileInfo(venueIni).absolutePath());
        const auto answers = LocalBus::sendMessageToAll(
            className, LocalBus::registerMessage("BUS_TEST_COUNT"), 0, 0);
        return answers.size() == 1 ? answers[0].result : -1;
    }

    QTemporaryDir runtime;
    QTemporaryDir venues;

private:
    QByteArray m_oldRuntime;
    QByteArray m_oldBus;
    QString m_oldFolder;
};

} // namespace

TEST_F(BusVenuesTest, ProgramsOfAnotherVenueAreNeverReached)
{
    const QString trattoria = venue("trattoria", "DRIVER=SQLITE\nPATH=data\n");
    // Its second till runs from a folder of its own, on the venue's data.
    const QString trattoriaCassa2 = venue("trattoria/cassa2", "DRIVER=SQLITE\nPATH=../data\n");
    const QString pizzeria = venue("pizzeria", "DRIVER=SQLITE\nPATH=data\n");
    const QByteArray pg = "DRIVER=POSTGRES\nHOST=127.0.0.1\nPORT=5432\nDATABASE=pos\nUSER=pos\n";
    const QString bar = venue("bar", pg);
    const QString barCassa2 = venue("bar/cassa2", pg);
    const QString barOtherSchema = venue("bar2", pg + "SCHEMA=altro\n");

    // A server and a till in each venue: single instance holds per venue only.
    auto serverTrattoria = startReady(trattoria, {"listen", "TWnMonitor", "TWnVistaTavoli"});
    auto serverPizzeria = startReady(pizzeria, {"listen", "TWnMonitor", "TWnVistaTavoli"});
    auto tillTrattoria = startReady(trattoria, {"touch", "1"});
    auto tillPizzeria = startReady(pizzeria, {"touch", "1"});
    auto tillBar = startReady(bar, {"touch", "1"});
    auto tillOtherSchema = startReady(barOtherSchema, {"touch", "1"});
    // A second start in the same venue, from its other folder, finds the running till.
    auto again = start(trattoriaCassa2, {"touch", "1"});
    EXPECT_EQ(again->exitCode(), PrevInstance::ExitCodeRunning);
    EXPECT_FALSE(tillTrattoria->waitForLine("RAISED").isEmpty());
    auto againBar = start(barCassa2, {"touch", "1"});
    EXPECT_EQ(againBar->exitCode(), PrevInstance::ExitCodeRunning);
    EXPECT_FALSE(tillBar->waitForLine("RAISED").isEmpty());

    // A table change of the trattoria reaches its own server's windows only.
    ProgramFolder::setPath(QFileInfo(trattoria).absolutePath());
    EXPECT_EQ(LocalBus::postMessageToAll(QStringLiteral("TWnVistaTavoli"), 4321, 12, 7), 1);
    EXPECT_EQ(serverTrattoria->waitForLine("POST"), "POST TWnVistaTavoli 4321 12 7");
    EXPECT_EQ(postsReceivedBy(trattoria, QStringLiteral("TWnVistaTavoli")), 1);
    EXPECT_EQ(postsReceivedBy(pizzeria, QStringLiteral("TWnVistaTavoli")), 0);
    EXPECT_EQ(postsReceivedBy(trattoriaCassa2, QStringLiteral("TWnMonitor")), 0);
    ProgramFolder::setPath(QFileInfo(pizzeria).absolutePath());
    EXPECT_TRUE(LocalBus::findWindow(QStringLiteral("TWnMonitor")));
    ProgramFolder::setPath(QFileInfo(bar).absolutePath());
    EXPECT_FALSE(LocalBus::findWindow(QStringLiteral("TWnMonitor")));
}
