/*
 * Checks the export of lookup tables to fixed-width files. The format functions are tested on
 * their own; the other tests put rows in with SQL, call the exporter and compare the bytes read
 * back. In a DAT file a record starts at (code - 1) times its length plus two bytes for CR LF, so
 * the code alone fixes its place. ExportTable writes the whole file, while ExportRecord and
 * ClearRecord change one slot of a file that must already exist. Ini settings changed during a
 * test take effect without building the exporter again.
 */
#include "CodePage.h"
#include "Database.h"
#include "ExportSetup.h"
#include "GoldenBytes.h"
#include "LookupsFixture.h"
#include "TestSupport.h"

#include <QFile>

using TestSupport::readFile;

namespace {

// Gives each test its own exporter on the fixture's database, prompter and folder, so messages
// land in prompter.shown and files under dir().
class ExportTableTest : public LookupsTest {
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        dm = std::make_unique<TDmExportTable>(&db(), prompter, makeExportSettings(dir()));
        // Selects the short form of the message about codes left out; the test on the last slot
        // turns this on to get the longer one.
        dm->setConfiguraPalmare(false);
    }
    QString file(const char *name) const
    {
        return dir() + QStringLiteral("/nuvex/export/") + QLatin1String(name);
    }
    std::unique_ptr<TDmExportTable> dm;
};

// The layouts have no separators, so a field of the wrong width would shift everything after it in
// the record.
TEST(ExportRecordFormat, FieldsTakeExactlyTheirWidth)
{
    using namespace ExportRecordFormat;
    EXPECT_EQ(integer(7, 3), QStringLiteral("007"));
    EXPECT_EQ(integer(QVariant(), 2), QStringLiteral("00"));
    // For numbers the width is only a minimum: 1234 keeps its four digits in a field of three.
    // Codes too long for their field therefore have to be kept out before formatting.
    EXPECT_EQ(integer(1234, 3), QStringLiteral("1234"));
    // Text is cut as well as padded: ten characters of the description end just after the first
    // space. A null gives blanks here, but zeros in integer().
    EXPECT_EQ(string(QStringLiteral("Spaghetti allo scoglio"), 10), QStringLiteral("Spaghetti "));
    EXPECT_EQ(string(QVariant(), 3), QStringLiteral("   "));
    // The 13 characters are a sign, nine digits, the separator and two decimals; zero carries a
    // plus sign.
    EXPECT_EQ(floating(8.5, 13, u','), QStringLiteral("+000000008,50"));
    EXPECT_EQ(floating(0.0, 13, u','), QStringLiteral("+000000000,00"));
    EXPECT_EQ(floating(-2.345, 13, u','), QStringLiteral("-000000002,35"));
    // 1.005 has no exact binary form and is stored slightly below its decimal value, so plain
    // rounding of the double would give 1.00. The expected 1.01 pins rounding on the decimal
    // value.
    EXPECT_EQ(floating(1.005, 13, u'.'), QStringLiteral("+000000001.01"));
    // A print style is a single character: the given code when the flag is S, a blank for N or
    // null.
    EXPECT_EQ(style(QStringLiteral("S"), 191), QChar(191));
    EXPECT_EQ(style(QStringLiteral("N"), 191), QChar(u' '));
    EXPECT_EQ(style(QVariant(), 200), QChar(u' '));
    // Lengths by table kind, 0 to 5, without the CR LF. On disk an article therefore takes 76 + 2
    // = 78 bytes and a table 5 + 2 = 7.
    const int lengths[] = {76, 47, 68, 33, 5, 14};
    for (quint8 k = 0; k <= 5; ++k)
        EXPECT_EQ(TDmExportTable::GetRecordLength(k), lengths[k]) << int(k);
}

TEST_F(ExportTableTest, AnArticleRecordSitsAtItsSlotByteForByte)
{
    exec(QStringLiteral(
        "INSERT INTO Tab_arti (ID, DESCRIZIONE, DESCRIZIONEBREVE, SETTORESTAMPA, RAGGRUPPAMENTO, "
        "PREZZOSTANDARD, FL_COMPRNORMART, FL_NERORIEP, SETTORESTAMPA2, SETTORESTAMPA3) VALUES "
        "(5, 'Spaghetti allo scoglio', 'SPAGHETTI', 1, 3, 8.5, 'S', 'S', 0, 0)"));
    dm->ExportTable(TDmExportTable::Articoli);
    const QByteArray bytes = readFile(file("ARTICOLI.DAT"));
    // The file has its full 999 slots even though a single article was inserted.
    ASSERT_EQ(bytes.size(), 999 * 78);
    // Code 3, description 10, short description 20, then numbers, the 13-character price, the
    // style characters and four closing digits: 76 bytes before the CR LF.
    const QByteArray expected = QByteArray("005Spaghetti SPAGHETTI           010003+000000008,50 ")
        + char(191) + QByteArray(8, ' ') + char(200) + QByteArray(9, ' ') + "0000\r\n";
    // Article 5 starts at (5 - 1) * 78 = 312.
    EXPECT_EQ(bytes.mid(312, 78), expected);
    EXPECT_EQ(bytes.mid(997 * 78, 78), QByteArray(76, ' ') + "\r\n"); // code 998: no article

    // With the short description in the long description's place.
    IniFile(dir() + QStringLiteral("/Cuvodesk.ini"))
        .writeBool(TDmExportTable::Section, QStringLiteral("ArticoliDescriLunga"), false);
    dm->ExportRecord(TDmExportTable::Articoli, 5);
    EXPECT_EQ(readFile(file("ARTICOLI.DAT")).mid(312 + 3, 10), QByteArray("SPAGHETTI "));
}

// Every file of the demo venue, with a few rows that show the rules of the layouts:
// print styles, a table whose room is gone, a message pair whose start is missing,
// accented text in Windows-1252.
TEST_F(ExportTableTest, TheDemoVenueFilesMatchTheirGoldenCopies)
{
    exec(QStringLiteral("UPDATE T_messaggi SET FL_ESPDALTMESS = 'S', FL_NEROMESS = 'S', "
                        "SETTORESTAMPA = 2, DESCRIZIONE = 'Più caldo' WHERE ID = 3"));
    exec(QStringLiteral(
        "INSERT INTO T_messaggi (ID, DESCRIZIONE, DESCRIZIONEBREVE, TIPOLOGIA, "
        "CD_ORDINE) VALUES (20, 'Inizio servizio', 'Inizio', 'G', ''), "
        "(21, 'Fine servizio', 'Fine', 'G', NULL), (22, 'Pausa', 'Pausa', 'I', '1')"));
    exec(QStringLiteral("INSERT INTO T_Glob2Msg (ID, CT_MSG_INIZIO, CT_MSG_FINE, CT_MSG_STAMPA) "
                        "VALUES (1, 20, 21, 22), (2, 77, 21, 3)"));
    // Room 9 is not in T_SALA, so this table has no room to take a print sector from.
    exec(QStringLiteral("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI) VALUES (40, 9, 2)"));
    exec(QStringLiteral("UPDATE T_SALA SET SETTORESTAMPA = 3 WHERE ID = 2"));
    exec(QStringLiteral("UPDATE T_varianti SET FL_COLOREVAR = 'S', FL_ESPNORMRIEP = 'S', "
                        "SETTORESTAMPA = 4, PREZZO = -1.25 WHERE ID = 2"));
    exec(QStringLiteral("UPDATE Tab_cdc SET FL_STAMPAPREZZI = 'S' WHERE ID = 1"));
    for (quint8 k = 0; k <= 5; ++k)
        dm->ExportTable(k);
    dm->ExportTextTable(TDmExportTable::SplitMsg);
    dm->ExportTextTable(TDmExportTable::Glob2Msg);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u'\n').toStdString();

    for (const char *name : {"ARTICOLI.DAT", "MESSAGGI.DAT", "VARIANTI.DAT", "CAMERIER.DAT",
             "TAVOLI.DAT", "SETTORI.DAT", "SPLITMSG.TXT", "GLOB2MSG.TXT"})
        TestSupport::expectGolden(
            QStringLiteral(LOOKUPS_GOLDEN "/") + QLatin1String(name), readFile(file(name)));
    // What the golden copies must show, read back here so a regenerated copy is checked too.
    const QByteArray messages = readFile(file("MESSAGGI.DAT"));
    // Message 3 starts at 2 * 49. The description is converted before it is padded, because
    // leftJustified counts bytes: the accented letter is one byte in the file but two in UTF-8.
    EXPECT_EQ(messages.mid(2 * 49, 49),
        QByteArray("003Bambino   ")
            + CodePage::toSingleByte(QStringLiteral("Più caldo")).leftJustified(20, ' ') + "M 02"
            + QByteArray(5, ' ') + char(196) + "   " + char(200) + "\r\n");
    const QByteArray tables = readFile(file("TAVOLI.DAT"));
    EXPECT_EQ(tables.mid(39 * 7, 7), QByteArray("04000\r\n")); // room 9 does not exist
    // A table record is a three-digit code and the two-digit print sector of its room, here 021
    // and the 3 just given to room 2.
    EXPECT_EQ(tables.mid(20 * 7, 7), QByteArray("02103\r\n"));
    // Each part is a kind letter and a three-digit code. Message 77 does not exist, so its code
    // stands without a letter and that line is one character shorter.
    EXPECT_EQ(readFile(file("GLOB2MSG.TXT")), QByteArray("G020G021I022\r\n077G021M003\r\n"));
    // Message 22, whose CD_ORDINE is 1, comes straight after message 1 and before message 2, so
    // the lines are not in plain code order.
    EXPECT_EQ(readFile(file("SPLITMSG.TXT")).left(18), QByteArray("M0011\r\nI0221\r\nM002"));
    // Two digits of code, ten of description, then the STAMPASETTORE and FL_STAMPAPREZZI flags as
    // 1 or 0.
    EXPECT_EQ(readFile(file("SETTORI.DAT")).left(16), QByteArray("01Cucina    11\r\n"));
}

TEST_F(ExportTableTest, CodesAboveTheLastSlotAreLeftOutAndNamedOnce)
{
    exec(QStringLiteral("INSERT INTO Tab_arti (ID, DESCRIZIONE, DESCRIZIONEBREVE) VALUES "
                        "(998, 'A', 'A'), (999, 'B', 'B'), (1000, 'C', 'C')"));
    dm->ExportTable(TDmExportTable::Articoli);
    const QByteArray bytes = readFile(file("ARTICOLI.DAT"));
    ASSERT_EQ(bytes.size(), 999 * 78);
    EXPECT_EQ(bytes.mid(997 * 78, 4), QByteArray("998A"));
    EXPECT_EQ(bytes.mid(998 * 78, 4), QByteArray("999B"));
    EXPECT_EQ(prompter.shown,
        QStringList {QStringLiteral("TtArticoli: Presenti elementi con codice maggiore di 999 che "
                                    "non sono stati esportati")});
    // A single export of a code above 999 must not lengthen the file.
    dm->ExportRecord(TDmExportTable::Articoli, 1000);
    EXPECT_EQ(readFile(file("ARTICOLI.DAT")), bytes);

    prompter.shown.clear();
    dm->setConfiguraPalmare(true);
    dm->ExportTable(TDmExportTable::Articoli);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().endsWith(
        QStringLiteral("che non sono stati esportati e non verranno caricati sui palmari")));
}

TEST_F(ExportTableTest, SingleRecordsAreRewrittenAndBlankedInPlace)
{
    // Without a file nothing is created.
    dm->ExportRecord(TDmExportTable::Settori, 3);
    dm->ClearRecord(TDmExportTable::Settori, 3);
    EXPECT_FALSE(QFile::exists(file("SETTORI.DAT")));

    dm->ExportTable(TDmExportTable::Settori);
    const QByteArray before = readFile(file("SETTORI.DAT"));
    // Makes sure the slot holds data first; otherwise the blanking below would prove nothing.
    ASSERT_NE(before.mid(32, 14), QByteArray(14, ' '));
    dm->ClearRecord(TDmExportTable::Settori, 3);
    QByteArray after = readFile(file("SETTORI.DAT"));
    // Sector 3 occupies bytes 32 to 47. Only its 14 data bytes are blanked: the CR LF stays, and
    // so do the slots on either side.
    EXPECT_EQ(after.mid(32, 16), QByteArray(14, ' ') + "\r\n");
    EXPECT_EQ(after.left(32), before.left(32));
    EXPECT_EQ(after.mid(48), before.mid(48));

    exec(QStringLiteral("UPDATE Tab_cdc SET DESCRIZIONE = 'Forno a legna', STAMPASETTORE = 'N' "
                        "WHERE ID = 3"));
    dm->ExportRecord(TDmExportTable::Settori, 3);
    after = readFile(file("SETTORI.DAT"));
    EXPECT_EQ(after.mid(32, 16), QByteArray("03Forno a le00\r\n"));
    EXPECT_EQ(after.size(), before.size());
    // A code the file cannot hold, and one without a row, change nothing.
    dm->ExportRecord(TDmExportTable::Settori, 100);
    dm->ExportRecord(TDmExportTable::Settori, 50);
    // Code 0 has no slot, since the formula would give an offset of -16.
    dm->ClearRecord(TDmExportTable::Settori, 0);
    EXPECT_EQ(readFile(file("SETTORI.DAT")), after);
}

TEST_F(ExportTableTest, ExportOffOrMisconfigured)
{
    IniFile ini(dir() + QStringLiteral("/Cuvodesk.ini"));
    ini.writeString(TDmExportTable::Section, QStringLiteral("MonitorFileIni"), QString());
    // With MonitorFileIni cleared there is no file name, and both kinds of export return without
    // an error or a file.
    EXPECT_EQ(dm->GetFileNameFromType(TDmExportTable::Tavoli), QString());
    dm->ExportTable(TDmExportTable::Tavoli);
    dm->ExportTextTable(TDmExportTable::Glob2Msg);
    EXPECT_FALSE(QFile::exists(file("TAVOLI.DAT")));
    EXPECT_FALSE(QFile::exists(file("GLOB2MSG.TXT")));

    const QString missing = dir() + QStringLiteral("/altro/Nuvex.ini");
    ini.writeString(TDmExportTable::Section, QStringLiteral("MonitorFileIni"), missing);
    try {
        dm->ExportRecord(TDmExportTable::Tavoli, 1);
        // Reached only if ExportRecord returns normally, which would mean the missing ini file
        // went unnoticed.
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("File della procedura Nuvex (") + missing
                + QStringLiteral(") non trovato. Errore in TDmExportTable.GetFileNameFromType()"));
    }

    // A folder that does not exist: the file system's error, nothing written.
    ini.writeString(TDmExportTable::Section, QStringLiteral("MonitorFileIni"),
        dir() + QStringLiteral("/nuvex/Nuvex.ini"));
    IniFile(dir() + QStringLiteral("/nuvex/Nuvex.ini"))
        .writeString(QStringLiteral("Tabelle"), QStringLiteral("DirTabelle"),
            QStringLiteral("\\manca\\qui"));
    // DirTabelle is taken relative to the folder of Nuvex.ini, even with a leading backslash, and
    // its backslashes become slashes.
    EXPECT_EQ(dm->GetFileNameFromType(TDmExportTable::Tavoli),
        dir() + QStringLiteral("/nuvex/manca/qui/TAVOLI.DAT"));
    EXPECT_THROW(dm->ExportTable(TDmExportTable::Tavoli), std::runtime_error);
}

} // namespace
