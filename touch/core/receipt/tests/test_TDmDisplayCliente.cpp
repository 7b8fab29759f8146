/*
 * Checks the bytes sent to two displays: the customer's pole and the one on the cash register.
 * SetUp loads the pole's codes from an INI file and gives the module a factory of fake ports, so
 * the tests compare what pole and registro have recorded. Totals go to the pole and start a timer,
 * whose end brings back the welcome lines. Register lines go out through the module's port, and a
 * failure there turns that display off. Settings changed after dm is built take effect at its next
 * call.
 */
#include "CustomerDisplay.h"
#include "FakePort.h"
#include "IniFile.h"
#include "ItalianLocale.h"
#include "OrderTestDb.h"
#include "ReceiptTestSupport.h"
#include "TDmDisplayCliente.h"
#include "TDmScontrinoFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class DisplayClienteTest : public ReceiptModuleTest {
protected:
    void SetUp() override
    {
        ReceiptModuleTest::SetUp();
        QFile f(dir.filePath(QStringLiteral("Cuvodesk.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The codes are decimal, three digits a byte: 027081002 is 27, 81, 2, sent as \x1b, Q,
        // \x02, and 012 is sent as \x0c.
        f.write("[Display Cliente]\r\nPortaDisplay=COM3\r\nEscClear=012\r\n"
                "EscRiga1=027081001\r\nEscRiga2=027081002\r\nEscScrollRiga=027081003\r\n"
                "RigaBenvenutoScroll=Benvenuti\r\nRigaBenvenutoFissa=Buon appetito\r\n");
        f.close();
        ini = std::make_unique<IniFile>(dir.filePath(QStringLiteral("Cuvodesk.ini")));
        ASSERT_TRUE(display.LoadCustomerDisplaySettings(*ini, &pole));
        pole.writes.clear();
        // The port belongs to the caller once returned; registro only looks at it and stays null
        // until a port is asked for.
        makeModule().CreaPorta = [this] {
            auto p = std::make_unique<FakePort>();
            registro = p.get();
            return p;
        };
        dm = std::make_unique<TDmDisplayCliente>(settings, *module, display, &pole, timer);
        dm->ShowMessage
            = [this](TouchMessageKind k, const QString &t) { return ui.ShowMessage(k, t); };
    }
    void TearDown() override
    {
        // dm was built on *module, so it goes before the base class takes its own parts down.
        dm.reset();
        ReceiptModuleTest::TearDown();
    }

    // The literals are split after \x02 and \x03 because the B that follows is a hex digit and
    // would be read as part of the escape.
    const QList<QByteArray> benvenuto {"\x0c",
        "\x1bQ\x02"
        "Buon appetito\r\n",
        "\x1bQ\x03"
        "Benvenuti\r\n"};

    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    FakePort pole;
    FakePort *registro = nullptr;
    CustomerDisplay display;
    QTimer timer;
    std::unique_ptr<TDmDisplayCliente> dm;
};

} // namespace

// The totals of a document stay on the pole display for SecondiVisualizzazioneTotali,
// then the welcome lines come back.
TEST_F(DisplayClienteTest, TotalsGiveWayToTheWelcomeLines)
{
    settings.secondiTotali = 1;
    QString r1, r2;
    TDmDisplayCliente::GetRigheTotaleDisplay(1250, 0, 1234.5, r1, r2);
    EXPECT_EQ(r1, QStringLiteral("Tot. Euro: 1.234,50 / \r\n"));
    EXPECT_EQ(r2, QStringLiteral("Contanti Euro: 1.250,00\r\n"));
    dm->ShowTotaliDisplay(r1, r2);
    // The second string goes out first, on row 2; the first one goes to the scrolling row.
    EXPECT_EQ(pole.writes,
        (QList<QByteArray> {"\x0c",
            "\x1bQ\x02"
            "Contanti Euro: 1.250,00\r\n",
            "\x1bQ\x03"
            "Tot. Euro: 1.234,50 / \r\n"}));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    pole.writes.clear();
    ASSERT_TRUE(attendi([this] { return !pole.writes.isEmpty(); }));
    // The clear code of the timer, then the welcome lines.
    EXPECT_EQ(pole.writes, QList<QByteArray>({"\x0c"}) + benvenuto);
    EXPECT_FALSE(timer.isActive());

    // Without a time the totals stay.
    settings.secondiTotali = 0;
    dm->ShowTotaliDisplay(r1, r2);
    EXPECT_FALSE(timer.isActive());
}

// At creation with rooms: cleared and welcomed; without rooms or without a display, quiet.
TEST_F(DisplayClienteTest, InitShowsTheWelcomeOnlyWithRoomsAndADisplay)
{
    settings.gestioneSale = false;
    dm->InitDisplayCliente();
    EXPECT_TRUE(pole.writes.isEmpty());
    settings.gestioneSale = true;
    dm->InitDisplayCliente();
    EXPECT_EQ(pole.writes, QList<QByteArray>({"\x0c"}) + benvenuto);

    CustomerDisplay nessuno;
    // It shares the timer with dm, so the check below would see a timer started for a display that
    // is not there.
    TDmDisplayCliente senza(settings, *module, nessuno, nullptr, timer);
    senza.InitDisplayCliente();
    senza.ShowTotaliDisplay(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(timer.isActive());
}

// Driver 6: the two quoted lines on the register's port; a quote or a line end typed in a
// description cannot end the line early.
TEST_F(DisplayClienteTest, RegisterDisplayLinesOnTheDriver6Port)
{
    settings.driver = 6;
    dm->ShowDisplayRegistratore(QStringLiteral("Pizza"), QStringLiteral("2 X 3,00: 6,00"));
    // registro is set by the port factory, so null proves that no port was asked for.
    EXPECT_TRUE(registro == nullptr) << "UsaDisplayCRF off: nothing";

    settings.usaDisplayCrf = true;
    dm->ShowDisplayRegistratore(QStringLiteral("Pizza"), QStringLiteral("2 X 3,00: 6,00"));
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->writes, (QList<QByteArray> {"\"Pizza\"1%", "\"2 X 3,00: 6,00\"2%"}));
    registro->writes.clear();
    // Double quotes become single ones, and CR and LF one space each, hence the two spaces before
    // 'X'. An empty description still sends its line.
    dm->ShowDisplayRegistratore(QStringLiteral("Vino \"Doc\"\r\n\"X\"1%"), QString());
    EXPECT_EQ(registro->writes, (QList<QByteArray> {"\"Vino 'Doc'  'X'1%\"1%", "\"\"2%"}));
    // Clearing the displays clears the register's too.
    registro->writes.clear();
    dm->ClearDisplayCliente();
    EXPECT_EQ(registro->writes, (QList<QByteArray> {"\"\"1%", "\"\"2%"}));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The first failure of the register display is told once and turns the display off.
TEST_F(DisplayClienteTest, ARegisterDisplayFailureTurnsItOffForTheRun)
{
    settings.driver = 6;
    settings.usaDisplayCrf = true;
    dm->ShowDisplayRegistratore(QStringLiteral("Pizza"), QString());
    ASSERT_NE(registro, nullptr);
    // The next write fails. The port of the first call must still be in use, or this setting would
    // have no effect.
    registro->failWrite = registro->writeCount + 1;
    dm->ShowDisplayRegistratore(QStringLiteral("Birra"), QString());
    EXPECT_EQ(ui.messages,
        QStringList({QStringLiteral(
            "1:Problemi col display del registratore. La funzione verrà disattivata")}));
    EXPECT_FALSE(dm->DisplayRegistratoreAttivo());
    const int scritture = registro->writeCount;
    dm->ShowDisplayRegistratore(QStringLiteral("Acqua"), QString());
    EXPECT_EQ(registro->writeCount, scritture);
    EXPECT_EQ(ui.messages.size(), 1);
}
