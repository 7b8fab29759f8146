/*
 * Exercises the local message bus inside one process: numbers for message names, endpoint files in
 * a folder, posting and sending between windows, and the handshake with a running instance.
 * Fixture tests point LocalBus at a temporary folder, which its windows, lookups and name registry
 * then share. A posted message shows up in the recorder after events are processed, while a sent
 * one hands its answer back from the call. The packing and switch tests need no folder.
 */
#include "BusEndpoint.h"
#include "BusMessagesReceived.h"
#include "BusWindow.h"
#include "LocalBus.h"
#include "MessageRegistry.h"
#include "PrevInstance.h"
#include "TableChange.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// googletest builds a new fixture object for each test, so no endpoint file or registered name
// carries over from one test to the next.
class BusFolderTest : public ::testing::Test {
protected:
    void SetUp() override { LocalBus::setFolder(dir.path()); }
    void TearDown() override { LocalBus::setFolder({}); }

    // A socket file as a program that died leaves it: bound, nobody listening.
    QString leaveDeadSocket(const QString &className, qint64 stamp)
    {
        const QString path
            = dir.path() + QLatin1Char('/') + BusEndpoint::fileName(className, stamp, 999999, 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        // qstrncpy cuts at the size of sun_path and still terminates, so an overlong folder path
        // would bind another name than the one returned.
        qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
        // bind creates the socket file and closing the descriptor does not remove it. As listen is
        // never called, a later connect is refused, which is how a dead owner looks.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
        return path;
    }

    // Destroyed after TearDown has run, so the folder still exists while LocalBus is being pointed
    // away from it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(BusFolderTest, RegisteredMessagesMatchByNameWithoutCaseAndStayInRange)
{
    const QString folder = dir.path();
    const quint32 tavoli = MessageRegistry::registerMessage(folder, "WIN_MSG_TAVOLI");
    EXPECT_GE(tavoli, 0xC000u);
    EXPECT_LE(tavoli, 0xFFFFu);
    EXPECT_EQ(MessageRegistry::registerMessage(folder, "win_msg_tavoli"), tavoli);
    // Goes through the folder given in SetUp, so both entry points must read the same registry.
    EXPECT_EQ(LocalBus::registerMessage("WIN_MSG_TAVOLI"), tavoli);

    // Starts with the first number and grows in the loop, so a new number is compared with all the
    // earlier ones.
    QSet<quint32> ids {tavoli};
    for (const char *name :
        {"TWnSaleTouch", "REG_WIN_MSG_APP", "REG_WIN_MSG_APP_ID", "TFRM_STARTUP", "TWnMonitor"}) {
        const quint32 id = MessageRegistry::registerMessage(folder, name);
        EXPECT_GE(id, 0xC000u) << name;
        EXPECT_FALSE(ids.contains(id)) << name;
        ids.insert(id);
    }
    // 0 lies outside 0xC000 to 0xFFFF and therefore can mean failure. The registry file holds one
    // entry per line, so a name with a line break would split its own entry.
    EXPECT_EQ(MessageRegistry::registerMessage(folder, ""), 0u);
    EXPECT_EQ(MessageRegistry::registerMessage(folder, "DUE\nRIGHE"), 0u);
}

TEST_F(BusFolderTest, TwoNamesDerivingTheSameNumberGetDifferentOnes)
{
    // Another program already holds the number "WIN_MSG_TAVOLI" derives.
    const quint32 derived = MessageRegistry::derivedNumber("WIN_MSG_TAVOLI");
    // An entry is the number in hex, a space and the name. The last line, "C0", has neither name
    // nor line end, like a write that was cut short, and registration must cope with it.
    TestSupport::writeFile(
        dir.path() + "/messages", QByteArray::number(derived, 16) + " ALTRO_MESSAGGIO\nC0");
    const quint32 id = MessageRegistry::registerMessage(dir.path(), "WIN_MSG_TAVOLI");
    EXPECT_NE(id, derived);
    EXPECT_GE(id, 0xC000u);
    // The name that held the number first keeps it, found here in lower case although the file has
    // it in capitals.
    EXPECT_EQ(MessageRegistry::registerMessage(dir.path(), "altro_messaggio"), derived);
    // The new entry has to end with its own line break even though the file did not end with one.
    EXPECT_TRUE(TestSupport::readFile(dir.path() + "/messages").contains(" WIN_MSG_TAVOLI\n"));
}

TEST(BusFolder, IsCreatedPrivateAndRefusedWhenOthersCanOpenIt)
{
    QTemporaryDir base;
    // Neither "sub" nor "bus" exists yet, so both levels have to be created.
    const QString fresh = base.path() + "/sub/bus";
    LocalBus::setFolder(fresh);
    EXPECT_EQ(LocalBus::folder(), fresh);
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString open = base.path() + "/open";
    // mkdir reduces its mode by the umask: under 077 the folder would come out as 0700 and be
    // acceptable. The chmod after it makes the mode 0755 whatever the umask is.
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    LocalBus::setFolder(open);
    EXPECT_THROW(LocalBus::folder(), std::runtime_error);
    // Registration reports the refused folder as 0 and the window as not registered; neither lets
    // the exception out to the caller.
    EXPECT_EQ(LocalBus::registerMessage("WIN_MSG_TAVOLI"), 0u);
    BusWindow window("TWnVistaTavoli");
    EXPECT_FALSE(window.isRegistered());
    // QDir::System is needed for sockets to be listed; without it a leftover endpoint file would
    // go unnoticed.
    EXPECT_TRUE(QDir(open).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    const QString link = base.path() + "/link";
    // The target is the 0700 folder accepted above, so what gets refused here is the link itself.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()), 0);
    LocalBus::setFolder(link);
    EXPECT_THROW(LocalBus::folder(), std::runtime_error);
    LocalBus::setFolder({});
}

TEST(BusEndpoint, FileNameKeepsClassAndOrder)
{
    // The names hold spaces, a dot, an accented letter, a percent sign and a dash, and the dot
    // also separates the fields of a file name. The stamp needs more than 32 bits, so a narrower
    // type would lose its upper part.
    for (const QString cls : {"TWnVistaTavoli", "Classe con spazi.è%", "a-b_c"}) {
        const auto e = BusEndpoint::parse("/x", BusEndpoint::fileName(cls, 0x18f00000000, 4242, 7));
        ASSERT_TRUE(e) << qPrintable(cls);
        EXPECT_EQ(e->className, cls);
        EXPECT_EQ(e->pid, 4242);
        EXPECT_EQ(e->stamp, 0x18f00000000);
        EXPECT_EQ(e->seq, 7u);
    }
    // The registry file "messages" lies in the same folder as the endpoints, so a listing must be
    // able to tell it from a window.
    for (const QString junk : {"messages", "messages.lock", "a.b.c", "%zz.1.2.3", "A.1.0.1"})
        EXPECT_FALSE(BusEndpoint::parse("/x", junk)) << qPrintable(junk);
}

TEST_F(BusFolderTest, PostReachesWindowsOfTheClassOnTheEventLoopOnly)
{
    const quint32 msg = TableChange::messageId();
    ASSERT_NE(msg, 0u);
    BusWindow vista("TWnVistaTavoli"), other("TWnAltro");
    ASSERT_TRUE(vista.isRegistered());
    BusMessagesReceived gotVista(vista), gotOther(other);

    // The class is given in lower case and must still match. True means a window was reached, not
    // that its handler has run.
    EXPECT_TRUE(LocalBus::postMessage("twnvistatavoli", msg, 12, 34));
    EXPECT_TRUE(gotVista.list.isEmpty()); // not inside the caller's call
    QCoreApplication::processEvents();
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(gotVista.list.size(), 1);
    EXPECT_EQ(gotVista.list[0], (std::array<qint64, 3> {msg, 12, 34}));
    EXPECT_TRUE(gotOther.list.isEmpty());
    EXPECT_FALSE(LocalBus::postMessage("TWnNessuna", msg, 1, 1));
}

TEST_F(BusFolderTest, DeadSocketFileIsSkippedAndRemoved)
{
    // The dead one is older, so it comes first.
    const QString dead = leaveDeadSocket("TWnVistaTavoli", 1);
    BusWindow vista("TWnVistaTavoli");
    BusMessagesReceived got(vista);
    // Listing does not probe the sockets, so the dead file still counts; stamp 1 sorts it before
    // the live window.
    ASSERT_EQ(LocalBus::windows("TWnVistaTavoli").size(), 2);
    ASSERT_EQ(LocalBus::windows("TWnVistaTavoli").first().path, dead);

    // The dead endpoint must not end the delivery: its file is removed, and the live window still
    // gets the message and makes the result true.
    EXPECT_TRUE(LocalBus::postMessage("TWnVistaTavoli", 0xC001, 5, 6));
    EXPECT_FALSE(QFile::exists(dead));
    QCoreApplication::processEvents();
    EXPECT_EQ(got.list.size(), 1);

    const QString dead2 = leaveDeadSocket("TWnVistaTavoli", 2);
    // Sending addresses one endpoint, so there is no other window to fall back on: the result is
    // empty, and the file is removed here too.
    EXPECT_FALSE(LocalBus::sendMessage(
        *BusEndpoint::parse(dir.path(), QFileInfo(dead2).fileName()), 0xC001, 0, 0));
    EXPECT_FALSE(QFile::exists(dead2));
}

TEST_F(BusFolderTest, WindowLeavesTheBusWhenDestroyed)
{
    QString path;
    {
        BusWindow w("TWnSaleTouch");
        // Kept outside the inner block, since the window is destroyed at its end and the path is
        // checked afterwards.
        path = w.endpointPath();
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(LocalBus::findWindow("TWnSaleTouch"));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(LocalBus::findWindow("TWnSaleTouch"));
}

TEST_F(BusFolderTest, FindWindowByClassAndTitle)
{
    BusWindow w("TWnRifolo");
    w.setTitle("Gorvik");
    // An empty class leaves the search to the title alone, compared without case. When both are
    // given both must match, so the right title under "TWnMonitor" finds nothing.
    EXPECT_TRUE(LocalBus::findWindow({}, "GORVIK"));
    EXPECT_TRUE(LocalBus::findWindow("twnrifolo", "gorvik"));
    EXPECT_FALSE(LocalBus::findWindow("TWnMonitor", "Gorvik"));
    EXPECT_FALSE(LocalBus::findWindow({}, "Zelvar"));
}

TEST_F(BusFolderTest, MalformedRequestDropsOnlyThatConnection)
{
    BusWindow w("TWnSaleTouch");
    // The answer is the sum of the three values, so the last check expects 0xC000 + 1 + 2 =
    // 0xC003, which shows that each argument arrived.
    w.addSendHandler(
        [](quint32 msg, qint64 wp, qint64 lp) -> std::optional<qint64> { return msg + wp + lp; });
    QLocalSocket junk;
    junk.connectToServer(w.endpointPath());
    ASSERT_TRUE(junk.waitForConnected(5000));
    junk.write(QByteArray("\x7f garbage", 9));
    junk.flush();
    TestSupport::waitFor([&] {
        junk.waitForDisconnected(10);
        return junk.state() != QLocalSocket::ConnectedState;
    });
    EXPECT_NE(junk.state(), QLocalSocket::ConnectedState);
    const auto e = LocalBus::windows("TWnSaleTouch");
    // The window must still be listed and answering after it dropped the bad connection.
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(LocalBus::sendMessage(e[0], 0xC000, 1, 2), 0xC003);
}

TEST(TableChange, PackTableStateAndUnpack)
{
    struct Case {
        int state, covers, joined;
        qint32 packed;
    };
    // The state takes the low 7 bits, covers count in units of 256 and joined seats in units of
    // 65536: {4, 4, 10} gives 4 + 1024 + 655360 = 656388. With 40000 joined seats the sum passes
    // the signed 32-bit limit and the packed value is negative, so unpacking has to read the upper
    // half as unsigned.
    const Case cases[] = {
        {4, 4, 10, 4 + 4 * 256 + 10 * 65536}, // joined table
        {0, 0, 0, 0},
        {6, 255, 0, 6 + 255 * 256},
        {0x85, 2, 0, 5 + 2 * 256}, // the state code is masked with 0x7F
        {1, 3, 40000, qint32(1u + 3u * 256u + 40000u * 65536u)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TableChange::PackTableState(c.state, c.covers, c.joined), c.packed);
        const auto s = TableChange::unpackTableState(c.packed);
        EXPECT_EQ(s, (TableChange::TableState {c.state & 0x7F, c.covers, c.joined}));
    }
    // Covers above 255 are added as they are and spill into the joined seats.
    EXPECT_EQ(TableChange::unpackTableState(TableChange::PackTableState(1, 256, 0)),
        (TableChange::TableState {1, 0, 1}));
}

TEST(PrevInstance, HasMultiSwitch)
{
    // The switch may stand anywhere and in any case, but it must be a whole argument with its
    // slash: "/multiple" does not count.
    EXPECT_TRUE(PrevInstance::HasMultiSwitch({"/multi"}));
    EXPECT_TRUE(PrevInstance::HasMultiSwitch({"--dir", "x", "/MULTI"}));
    EXPECT_FALSE(PrevInstance::HasMultiSwitch({}));
    EXPECT_FALSE(PrevInstance::HasMultiSwitch({"multi", "/multiple", "-multi"}));
}

TEST_F(BusFolderTest, OwnWindowIsNoPreviousInstance)
{
    PrevInstance prev;
    BusWindow own("TFRM_STARTUP");
    prev.answerOn(own, nullptr);
    // The window is already on the bus under the class searched for, so the search has to leave
    // out the program's own windows.
    EXPECT_FALSE(prev.FindPrevInstance("TFRM_STARTUP", 1964, true));
    // The id passed to the search is kept even though no instance was found; the handler answers
    // with it below.
    EXPECT_EQ(prev.GetInstanceId(), 1964);
    // It answers the instance message with the stored id, the application message
    // with 0 (nothing to raise), and leaves other messages to other handlers.
    const auto e = LocalBus::windows("TFRM_STARTUP");
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(LocalBus::sendMessage(e[0], prev.GetMsgInstance("TFRM_STARTUP"), 0, 0), 1964);
    EXPECT_EQ(LocalBus::sendMessage(e[0], prev.GetMsgApp(), 0, 0), 0);
    // No value, as opposed to 0, means the message was not handled.
    EXPECT_EQ(prev.answer("TFRM_STARTUP", 0x100, nullptr), std::nullopt);
}
