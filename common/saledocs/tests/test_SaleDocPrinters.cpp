/*
 * Tests how an INI file and the Stampanti rows become the settings of the documents printer and
 * the bill printer, the port settings, the pacing interval and the drawer command. The fixture
 * inserts four printer models; a test writes its INI text, loads one or both printers with a
 * FakePort, then reads the printer records or what the port recorded. The timed loaders and the
 * ComPort loaders read the same sections but convert speed, data bits and parity differently.
 */
#include "FakePort.h"
#include "IniFile.h"
#include "SaleDocPrinters.h"
#include "SaleDocsTestDb.h"
#include "TestSupport.h"

#include <QList>
#include <QPair>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Model 1 has codes and a usable interval. The others cover the gaps: model 2 has a
        // carriage code but no interval, models 3 and 4 have intervals of 0 and -5.
        t.insert(QStringLiteral("Stampanti"),
            {{"ID", 1}, {"PRIMARIGA", "027064"}, {"SESPANSO", "027087001"},
                {"NESPANSO", "027087000"}, {"SCOMPRESSO", "015"}, {"STAGLIO", "029086001"},
                {"SCASSETTO", "027112000025250"}, {"PAPERDETECTORS", "027099052"},
                {"SSALTO", "012"}, {"NR_INTERVALLO_TIMER", 80}});
        t.insert(QStringLiteral("Stampanti"), {{"ID", 2}, {"SCARRELLO", "012"}});
        t.insert(QStringLiteral("Stampanti"), {{"ID", 3}, {"NR_INTERVALLO_TIMER", 0}});
        t.insert(QStringLiteral("Stampanti"), {{"ID", 4}, {"NR_INTERVALLO_TIMER", -5}});
    }
    // Every call rewrites the same file and replaces the IniFile, so a reference from an earlier
    // call is no longer valid after the next one.
    IniFile &ini(const QByteArray &text)
    {
        TestSupport::writeFile(t.folder() + QStringLiteral("/Cuvodesk.ini"), text);
        m_ini = std::make_unique<IniFile>(t.folder() + QStringLiteral("/Cuvodesk.ini"));
        return *m_ini;
    }

    SaleDocsTestDb t;
    SaleDocPrinters printers;
    std::unique_ptr<IniFile> m_ini;
};

} // namespace

TEST_F(PrintersTest, AnEmptySectionGivesTheDefaultsOfEachPrinter)
{
    // With no CodStampante key the loaders take model 1, which is where the codes checked below
    // come from.
    IniFile &empty = ini("");
    FakePort doc, cp;
    printers.LoadDocPrinterSettings(empty, &doc, t.db());
    printers.LoadCPPrinterSettings(empty, &cp, t.db());
    const PrinterSettings &d = printers.docPrinter();
    EXPECT_EQ(d.PortaStampante, "COM1");
    EXPECT_EQ(d.MargineAlto, 20);
    EXPECT_EQ(d.MargineSinistro, 11);
    EXPECT_EQ(d.NumeroRigheTesto, 32);
    EXPECT_EQ(d.DistValImporto, 39);
    EXPECT_EQ(d.DistImpon, 18);
    EXPECT_TRUE(d.StampaRichiestaFiscale);
    EXPECT_FALSE(d.ModuloContinuo);
    EXPECT_TRUE(printers.DocPrinterReady());
    EXPECT_EQ(doc.settingsSet, (SerialSettings {"COM1", 9600, 8, SerialParity::None}));
    // The bill printer has no port unless one is set.
    EXPECT_EQ(printers.cpPrinter().PortaStampante, "");
    EXPECT_FALSE(printers.CPPrinterReady());
    EXPECT_EQ(printers.ClienteBuono, 0);
    EXPECT_TRUE(printers.AliquotaUnica);
    // Model 1's codes and interval.
    EXPECT_EQ(d.codes.PRIMARIGA, QByteArray("\x1b@"));
    // This field keeps the digits as written in the row, while the other codes are compared as
    // decoded bytes.
    EXPECT_EQ(d.codes.SSALTO_TEXT, "012");
    // 027 112 000 025 250 decodes to 1b 70 00 19 fa. The explicit length keeps the comparison from
    // stopping at the zero byte.
    EXPECT_EQ(d.codes.SCASSETTO, QByteArray("\x1bp\x00\x19\xfa", 5));
    // The three bytes of PAPERDETECTORS, 1b 63 34, followed by a zero that switches the sensor
    // off. The literal is split so that c is not taken as a hex digit of the escape.
    EXPECT_EQ(d.codes.paperSensorOff,
        QByteArray("\x1b"
                   "c4\x00",
            4));
    EXPECT_EQ(d.pacingInterval, 80);
    EXPECT_TRUE(d.configurationError.isEmpty());
}

TEST_F(PrintersTest, EachSectionFillsItsOwnPrinter)
{
    // Both sections set some of the same keys to different values, so a value landing in the wrong
    // printer shows up. The bill section also holds keys that its loader does not read.
    IniFile &file = ini(
        "[Stampe documenti vendita]\r\nPortaStampante=COM12\r\nCodStampante=2\r\nBaudRate=9601\r\n"
        "DataBits=DA7\r\nParity=EVEN\r\nMargineSinistro=4\r\nDistImpon=22\r\nModuloContinuo=1\r\n"
        "Personalizzazione=CUSTOM\r\nStampaDescriFatturaInDoc=0\r\nEscSensoreCarta=0101\r\n"
        "[Stampe vendita "
        "CP]\r\nPortaStampante=/dev/ttyUSB1\r\nMargineSinistro=2\r\nDistImpon=99\r\n"
        "StampaDescriFatturaInDoc=0\r\nCodStampante=1\r\nStampaMancia=0\r\n"
        "[Personalizzazioni]\r\nClienteBuono=44\r\n[Vendita]\r\nAliquotaUnica=0\r\n");
    FakePort doc, cp;
    printers.LoadDocPrinterSettings(file, &doc, t.db());
    printers.LoadCPPrinterSettings(file, &cp, t.db());
    const PrinterSettings &d = printers.docPrinter();
    const PrinterSettings &c = printers.cpPrinter();
    EXPECT_EQ(d.MargineSinistro, 4);
    EXPECT_EQ(d.DistImpon, 22);
    EXPECT_FALSE(d.StampaDescriFatturaInDoc);
    EXPECT_TRUE(d.customForm());
    EXPECT_EQ(d.codes.SCARRELLO, QByteArray("\x0c"));
    EXPECT_EQ(d.codes.paperSensorOn, QByteArray("\x05")); // EscSensoreCarta 0101, no detector code
    EXPECT_EQ(d.pacingInterval, 150); // model 2 has no interval
    // The timed port: speed and data bits through the component's tables ("DA7" is not
    // a data-bits text, case counts), parity without regard to case.
    EXPECT_EQ(doc.settingsSet, (SerialSettings {"COM12", 9600, 8, SerialParity::Even}));
    EXPECT_EQ(c.MargineSinistro, 2);
    EXPECT_EQ(c.DistImpon, 18); // not read for the bill printer
    // The section says 0, yet the default stays true: like DistImpon, this key is read for the
    // documents printer alone.
    EXPECT_TRUE(c.StampaDescriFatturaInDoc);
    EXPECT_FALSE(c.StampaMancia);
    EXPECT_EQ(cp.settingsSet.deviceName, "/dev/ttyUSB1");
    EXPECT_EQ(printers.ClienteBuono, 44);
    EXPECT_FALSE(printers.AliquotaUnica);
    EXPECT_TRUE(printers.CPPrinterReady());

    // The working copy follows the printer chosen for the document.
    printers.UsePrinterSettings(DocPrinter::Bill);
    EXPECT_EQ(printers.working().MargineSinistro, 2);
    printers.UsePrinterSettings(DocPrinter::Documents);
    EXPECT_EQ(printers.working().MargineSinistro, 4);
}

TEST_F(PrintersTest, ASynchronousPortTakesTheTextsAsWritten)
{
    IniFile &file
        = ini("[Stampe documenti vendita]\r\nBaudRate=9601\r\nDataBits=da7\r\nParity=PTODD\r\n"
              "[Stampe vendita CP]\r\nPortaStampante=COM3\r\n");
    FakePort doc, cp;
    printers.LoadDocPrinterSettingsComPort(file, &doc, t.db());
    printers.LoadCPPrinterSettingsComPort(file, &cp, t.db());
    // 9601 is kept here, where the timed loader would turn it into 9600, and da7 gives seven bits.
    // PTODD is matched without regard to case.
    EXPECT_EQ(doc.settingsSet, (SerialSettings {"COM1", 9601, 7, SerialParity::Odd}));
    // Without a DataBits key the bill printer's synchronous reader uses "8".
    EXPECT_EQ(printers.cpPrinter().DataBits, "8");
    EXPECT_EQ(printers.cpPrinter().Parity, "ptNone");
    EXPECT_EQ(cp.settingsSet, (SerialSettings {"COM3", 9600, 8, SerialParity::None}));
    // The timed reader's default for the same printer is "da8": eight bits as well.
    printers.LoadCPPrinterSettings(file, &cp, t.db());
    EXPECT_EQ(printers.cpPrinter().DataBits, "da8");
    EXPECT_EQ(cp.settingsSet.dataBits, 8);
}

TEST_F(PrintersTest, PacingIntervalOfTheModelAndAMissingModel)
{
    QTimer timer;
    // Only model 1 brings its own interval. A missing one, 0 and -5 all come to 150.
    const QList<QPair<int, int>> models = {{1, 80}, {2, 150}, {3, 150}, {4, 150}};
    for (const auto &[model, interval] : models) {
        printers.LoadPrinterCodes(model, t.db(), DocPrinter::Documents);
        // Started with another interval first, so the checks show that the reset both stops a
        // running timer and replaces its 5000 ms.
        timer.start(5000);
        printers.ResetDocPrintTimer(timer);
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(timer.interval(), interval) << model;
    }
    // A model without a row: no codes, the interval kept, and the printer refuses to
    // print (its record says why) instead of sending bare text.
    printers.LoadPrinterCodes(1, t.db(), DocPrinter::Bill);
    // Model 1 was loaded just before, so the record held codes and an interval of 80: the checks
    // can tell that the codes are cleared and the 80 is kept.
    printers.LoadPrinterCodes(9, t.db(), DocPrinter::Bill);
    const PrinterSettings &c = printers.cpPrinter();
    EXPECT_TRUE(c.codes.PRIMARIGA.isEmpty());
    EXPECT_EQ(c.pacingInterval, 80);
    EXPECT_TRUE(c.configurationError.startsWith(QStringLiteral("stampante non configurata")))
        << c.configurationError.toStdString();
    // The timer still holds 150 from the last model of the loop, so 80 can only come from the bill
    // printer's own record.
    printers.ResetCPPrintTimer(timer);
    EXPECT_EQ(timer.interval(), 80);
    // Loading a model that has a row clears the error again, so the refusal does not outlast its
    // cause.
    printers.LoadPrinterCodes(1, t.db(), DocPrinter::Bill);
    EXPECT_TRUE(printers.cpPrinter().configurationError.isEmpty());
}

TEST_F(PrintersTest, APortThatLeadsNowhereIsNotReady)
{
    FakePort port;
    // No name, a COM number of zero, blanks only, and an lp: queue name that starts with a dash.
    for (const char *name : {"", "COM0", "  ", "lp:-x"}) {
        IniFile &file
            = ini(QByteArray("[Stampe documenti vendita]\r\nPortaStampante=") + name + "\r\n");
        printers.LoadDocPrinterSettings(file, &port, t.db());
        EXPECT_FALSE(printers.DocPrinterReady()) << name;
    }
    // Ready is judged from the name: /dev/ttyUSB0 counts whether or not the machine running the
    // test has such a device.
    for (const char *name : {"COM3", "file:/tmp/documenti.prn", "/dev/ttyUSB0", "lp:cassa"}) {
        IniFile &file
            = ini(QByteArray("[Stampe documenti vendita]\r\nPortaStampante=") + name + "\r\n");
        printers.LoadDocPrinterSettings(file, &port, t.db());
        EXPECT_TRUE(printers.DocPrinterReady()) << name;
        EXPECT_FALSE(port.isOpen()); // prepared, not opened
    }
}

TEST_F(PrintersTest, TheDrawerOpensOnTheDocumentsPrinter)
{
    FakePort port;
    printers.LoadDocPrinterSettings(ini(""), &port, t.db());
    // The port is still closed here. The call opens it itself and leaves it open afterwards.
    printers.OpenDrawerDocPrinter(port);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.all(), QByteArray("\x1bp\x00\x19\xfa", 5));
    // Already open: written again, still open.
    printers.OpenDrawerDocPrinter(port);
    EXPECT_EQ(port.writes.size(), 2);
    // FakePort records every successful open, so a single event after two commands shows that the
    // second one reused the open port.
    EXPECT_EQ(port.events.count(QStringLiteral("open")), 1);

    FakePort broken;
    // The open succeeds and the first write is refused, which has to reach the caller as an
    // exception.
    broken.failWrite = 1;
    EXPECT_THROW(printers.OpenDrawerDocPrinter(broken), std::runtime_error);
    // No drawer code: nothing to send.
    printers.LoadPrinterCodes(2, t.db(), DocPrinter::Documents);
    // Model 2 has no SCASSETTO, and loading it replaced the codes of model 1, so no drawer code is
    // left over from the earlier load.
    FakePort quiet;
    printers.OpenDrawerDocPrinter(quiet);
    EXPECT_TRUE(quiet.writes.isEmpty());
}
