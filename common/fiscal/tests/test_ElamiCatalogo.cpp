/*
 * Checks the command catalogue, the header line table and the programming of the receipt header.
 * The catalogue tests compare plain strings, in both the XML form and the numeric form separated
 * by semicolons. The last test runs the whole path: rows from an INI file go through TKvoElami and
 * the driver to a simulated printer, whose command log is then compared with the expected XML.
 */
#include "ElamiCatalogo.h"
#include "ElamiTipi.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "IniFile.h"
#include "MemTable.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "SimulatedCrf.h"
#include "TDmElami.h"
#include "TKvoElami.h"
#include "ThrownMessage.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ElamiCatalogo;

// Pins the exact text of commands, since the printer reads it literally. An empty string is the
// catalogue's answer where a command has no form, no reset or no parameters in the protocol asked
// for.
TEST(ElamiCatalogo, CommandFormsAndParameters)
{
    EXPECT_EQ(
        CommandXml(ecRapportoFiscaleNZ, GetParametriComandoDiretto(ecRapportoFiscaleNZ, "5", "9")),
        "<FZREPORT><NZFROM>5</NZFROM><NZTO>9</NZTO></FZREPORT>");
    EXPECT_EQ(CommandCode(ecRapportoGestionaleX, "10"), "1070;10");
    // Only some commands have a reset: the management Z report has one for type 10 but not for
    // type 3, and the X report has none even for type 10.
    EXPECT_EQ(ResetCommandCode(ecRapportoGestionaleZ, "10"), "1081;");
    EXPECT_EQ(ResetCommandCode(ecRapportoGestionaleZ, "3"), "");
    EXPECT_EQ(ResetCommandCode(ecRapportoGestionaleX, "10"), "");
    EXPECT_EQ(ResetCommandCode(ecRapportoFiscaleZ, ""), "1334;");
    EXPECT_EQ(ResetCommandXml(ecRapportoGestionaleZ, "10"), "<E_RESETREPORT/>");
    EXPECT_EQ(CommandCode(ecRapportoFiscaleZ), "1333");
    EXPECT_EQ(CommandCode(ecAperturaCassetto), "912 ; 1");
    EXPECT_EQ(CommandCode(ecMessaggioCliente, "x"), "");
    // The free command has no code of its own: the parameter is the whole command.
    EXPECT_EQ(CommandCode(ecComandoLibero, "1302;7;"), "1302;7;");
    // The slashes are dropped from the dates, so 01/03/2026 travels as 01032026, and each
    // parameter ends with its own semicolon.
    EXPECT_EQ(
        CommandCode(ecRapportoFiscaleDate,
            GetParametriComandoCodice(ecRapportoFiscaleDate, "01/03/2026", "31/03/2026", "2")),
        "1336;01032026;31032026;2;");
    EXPECT_EQ(GetParametriComandoCodice(ecRapportoFiscaleNZ, "5", "9"), "5;9;");
    EXPECT_EQ(GetParametriComandoCodice(ecMessaggioCliente, "1", "x"), "");
    EXPECT_EQ(CommandDescription(ecRapportoGestionaleZ, "10"),
        "Rapporto gestionale reparti \"Z\" di tipo 10");
    EXPECT_EQ(CrfInfoQuery(ciiFontDisponibili, false), "");
    EXPECT_EQ(CrfInfoQuery(ciiFontDisponibili, true),
        "<GETPRNINFO><ATTRIBUTE>2</ATTRIBUTE></GETPRNINFO>");
    EXPECT_EQ(CrfInfoQuery(ciiLineeHeader, false), "1302;7;");
    EXPECT_EQ(CrfInfoQuery(ciiDataOra, false), "713;");
    EXPECT_EQ(ManagementReportName(8), "Rapporto chiusura fiscale giornaliera");
    EXPECT_EQ(ManagementReportCode(8), "10");
    EXPECT_EQ(ManagementReportCode(16), "20");
    EXPECT_EQ(FontStylePickList(), QStringList {"0-norm."});
    EXPECT_EQ(FontSizePickList(), (QStringList {"0-nor.", "2-doppia alt."}));
    EXPECT_EQ(FontSizeText(2), "2- doppia alt.");
    EXPECT_EQ(FontNumberOfText("2- doppia alt."), 2);
    // Text that does not start with a number falls back to font 0 instead of raising.
    EXPECT_EQ(FontNumberOfText("x-"), 0);
}

TEST(ElamiCatalogo, OutOfRangeAndUnsafeValuesRaise)
{
    const auto message = TestSupport::thrownMessage;
    EXPECT_EQ(message([] { CommandCode(16); }), "TElamiComando (16) non gestito");
    EXPECT_EQ(message([] { ResetCommandCode(-1, ""); }), "TElamiComando (-1) non gestito");
    // Report numbers reach one further than command numbers: 16 is still a report, with code 20,
    // so 17 is the first one refused.
    EXPECT_EQ(
        message([] { ManagementReportName(17); }), "TElamiComandoRapportiGest (17) non gestito");
    EXPECT_TRUE(
        message([] { CrfInfoQuery(15, true); }).startsWith("Item di TCrfInfoItems non gestito"));
    // A separator in a typed value would add fields or a whole command line to the job.
    EXPECT_FALSE(
        message([] { GetParametriComandoCodice(ecRapportoFiscaleNZ, "5;1333", "9"); }).isEmpty());
    EXPECT_FALSE(message([] {
        GetParametriComandoCodice(ecRapportoFiscaleNZ, "5", "9\r\n1333");
    }).isEmpty());
    // Day 32 and month 13 must be refused here, because once the slashes are gone the value is
    // just eight digits.
    EXPECT_FALSE(message([] {
        GetParametriComandoCodice(ecRapportoFiscaleDate, "32/13/2026", "01/01/2026", "1");
    }).isEmpty());
}

TEST(ElamiCatalogo, StringReplaceEx)
{
    EXPECT_EQ(StringReplaceEx("a&b&c", "&", "&amp;", srAll), "a&amp;b&amp;c");
    // Without srAll only the first match is replaced. The inserted "&amp;" holds an ampersand
    // itself, and the srAll case above shows that it is not searched again.
    EXPECT_EQ(StringReplaceEx("a&b&c", "&", "&amp;", 0), "a&amp;b&c");
    // An underscore counts as part of a word, so "_ab" stays, as does "abc".
    EXPECT_EQ(StringReplaceEx("ab abc _ab ab", "ab", "X", srAll | srWholeWord), "X abc _ab X");
    EXPECT_EQ(StringReplaceEx("Ab aB", "ab", "x", srAll | srIgnoreCase), "x x");
    EXPECT_EQ(StringReplaceEx("Ab aB", "ab", "x", srAll), "Ab aB");
    // Positions count from 1 and 0 means not found. In "abc _ab ab" the first two candidates are
    // parts of longer words, which leaves the one at 9.
    EXPECT_EQ(WholeWordPos("ab", "abc _ab ab"), 9);
    EXPECT_EQ(WholeWordPos("ab", "abc"), 0);
    EXPECT_EQ(WholeWordPos("ab", "ab"), 1);
}

TEST(TDmElami, FillAndReadTheHeaderLines)
{
    TDmElami dm;
    // Three lines for five rows: the table is filled up with blank rows, which read back with size
    // 0 and font 1, as "5=|0|0|1".
    QStringList header {"1=Bar Centrale|0|2|1", "2=Via Roma 1|1|0|1", "3=Tel|0|0|1"};
    dm.FillCrfIntesta(header, 5, 32);
    MemTable &t = dm.cdsCrfIntesta();
    EXPECT_EQ(t.recordCount(), 5);
    t.last();
    EXPECT_EQ(t.value("NR_ORD").toInt(), 5);
    EXPECT_EQ(t.value("DD_RIGA").toString(), "");
    EXPECT_EQ(t.value("NR_FONT_SIZE").toInt(), 0);
    QStringList out;
    dm.GetCrfIntesta(out);
    EXPECT_EQ(out.first(), "1=Bar Centrale|0|2|1");
    EXPECT_EQ(out.at(4), "5=|0|0|1");

    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << QStringLiteral("%1=r%1|0|0|1").arg(i);
    dm.FillCrfIntesta(seven, 5, 32);
    // The list passed in is itself cut to the row count, so the two surplus lines are gone for the
    // caller too.
    EXPECT_EQ(seven.size(), 5);
    EXPECT_EQ(dm.cdsCrfIntesta().recordCount(), 5);

    // The operator edits rows but neither adds nor removes them.
    EXPECT_ANY_THROW(t.append());
    EXPECT_ANY_THROW(t.deleteRecord());
    EXPECT_EQ(t.recordCount(), 5);
    t.first();
    t.edit();
    // The bad order number is refused at post, not when it is set, so cancel is needed to leave
    // the edit.
    t.setValue("NR_ORD", 0);
    EXPECT_THROW(t.post(), RefusedError);
    t.cancel();

    // A row count or a row width of zero is an error, not an empty table.
    EXPECT_ANY_THROW(dm.FillCrfIntesta(header, 0, 32));
    EXPECT_ANY_THROW(dm.FillCrfIntesta(header, 5, 0));
}

// The header programmed on the simulated printer: one PRESETTING per row, the extra
// text on the printer's last header row, typed characters escaped, and the section
// [CRF Intestazione] stored afterwards.
TEST(TKvoElamiHeader, SendReceiptHeaderEscapesTypedText)
{
    SimulatedCrf crf;
    // Four printer rows leave three to edit, because the last one is kept for the extra text.
    crf.printer.settings().headerLines = 4;
    // A failed ASSERT inside start() only returns from start(), so the test has to stop itself
    // here.
    ASSERT_NO_FATAL_FAILURE(crf.start());
    const QString iniName = QDir(crf.dir.path()).filePath("Cuvodesk.ini");
    {
        // The block ends this IniFile before the component opens the same file.
        IniFile ini(iniName);
        ini.writeString("CRF Intestazione", "1", "Bar <Tom> & Jerry|2|2|1");
        // Sent unescaped, this text would close its own element and put a fiscal closure into the
        // job.
        ini.writeString("CRF Intestazione", "2", "</DESCRIPTION><FISCALREPORT/>|0|0|1");
    }
    TKvoElami kvo(&crf.driver);
    kvo.setObjectName("KvoElami");
    kvo.SetIniFileName(iniName);
    // The INI name has to be set before this call, which initialises the component and fills the
    // rows from the header list.
    Dataset *lines = kvo.HeaderLines();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->recordCount(), 3);

    kvo.SendReceiptHeader("P.IVA 01234567890 \"x\"");
    // The log can hold other commands than the header rows, hence the filter on PRESETTING.
    const QStringList log = crf.printer.commandLog();
    QStringList presets;
    for (const QString &c : log)
        if (c.startsWith("<PRESETTING>"))
            presets << c;
    // The settings 2|2|1 arrive as attribute 10 and font 1, and 0|0|1 as attribute 0 and font 1.
    // The third row, which the INI lacks, and the extra text are sent with empty attribute and
    // font elements.
    const QStringList expected = {
        "<PRESETTING><LINETYPE>HEADER</LINETYPE><ROW>1</ROW><DESCRIPTION>Bar &lt;Tom&gt; &amp; "
        "Jerry</DESCRIPTION><ATTRIBUTE>10</ATTRIBUTE><FONT>1</FONT></PRESETTING>",
        "<PRESETTING><LINETYPE>HEADER</LINETYPE><ROW>2</ROW><DESCRIPTION>&lt;/DESCRIPTION&gt;"
        "&lt;FISCALREPORT/&gt;</DESCRIPTION><ATTRIBUTE>0</ATTRIBUTE><FONT>1</FONT></PRESETTING>",
        "<PRESETTING><LINETYPE>HEADER</LINETYPE><ROW>3</ROW><DESCRIPTION/><ATTRIBUTE/><FONT/>"
        "</PRESETTING>",
        "<PRESETTING><LINETYPE>HEADER</LINETYPE><ROW>4</ROW><DESCRIPTION>P.IVA 01234567890 "
        "&quot;x&quot;</DESCRIPTION><ATTRIBUTE/><FONT/></PRESETTING>",
    };
    // Has to be an ASSERT, because the loop below indexes presets by the size of expected.
    ASSERT_EQ(presets.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(presets.at(i), expected.at(i)) << "header row " << i + 1;
    for (const QString &c : log)
        EXPECT_FALSE(c.startsWith("<FISCALREPORT")) << c.toStdString();
    EXPECT_TRUE(crf.printer.journal().closures().isEmpty());

    // The file keeps the typed characters unescaped; escaping belongs to the job alone. The
    // missing third row has been added as a blank one.
    IniFile ini(iniName);
    EXPECT_EQ(ini.sectionValues("CRF Intestazione"),
        (QStringList {
            "1=Bar <Tom> & Jerry|2|2|1", "2=</DESCRIPTION><FISCALREPORT/>|0|0|1", "3=|0|0|1"}));
}
