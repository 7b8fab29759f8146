/*
 * Google Tests that read INI sections into a SectionDataset through TDmFileIni, save them back and
 * compare the files on disk. A test first lays out the INI files in the venue folder, then builds
 * a TDmFileIni on it; loading makes one record per section name, and a save is called with the
 * dataset placed on the record concerned. A settable clock gives the backup names fixed times, so
 * folder listings can be compared exactly. The last test covers how the INI file names themselves
 * are found.
 */
#include "GoldenFile.h"
#include "SectionDataset.h"
#include "TDmFileIni.h"
#include "WizardFixture.h"

#include <QDir>
#include <QFile>

namespace {

using K = SectionDataset::KeyKind;

class SectionStoreTest : public WizardFixture {
protected:
    void SetUp() override
    {
        // Google Test calls just the most derived SetUp, so the base fixture has to be started by
        // hand.
        WizardFixture::SetUp();
        // The third argument is the value a record takes when its section lacks the key: BaudRate
        // comes out as 9600 when the file does not mention it.
        ds.addKey(QStringLiteral("CodStampante"), K::Integer, 1);
        ds.addKey(QStringLiteral("BaudRate"), K::Integer, 9600);
        ds.addKey(QStringLiteral("PortaStampante"), K::String, 0, 10);
        ds.addKey(QStringLiteral("StampaIntesta"), K::Boolean, 1);
        ds.addKey(QStringLiteral("StampaMancia"), K::Boolean, 0);
        ds.addKey(QStringLiteral("_int_Appoggio"), K::Integer, 7);
    }
    // The order counts: nr_sezione is the position in this list, so the first name becomes record
    // 0. Load and save get the same list, to lead a record back to its section.
    const QStringList sections {
        QStringLiteral("Stampe documenti vendita"), QStringLiteral("Stampe vendita CP")};
    SectionDataset ds;
};

TEST_F(SectionStoreTest, LoadsDefaultsByTagAndWritesEveryKeyKeepingTheRestOfTheFile)
{
    // The file has comments, a key the dataset does not know (StampaConTimer) and a section
    // outside the list (Altro). The second section of the list is absent.
    write(QStringLiteral("Cuvodesk.ini"),
        "; Back office\r\n"
        "[Stampe documenti vendita]\r\n"
        "; porta della stampante\r\n"
        "PortaStampante=COM2\r\n"
        "StampaConTimer=1\r\n"
        "StampaMancia=1\r\n"
        "\r\n"
        "[Altro]\r\n"
        "Chiave=valore\r\n");
    TDmFileIni ini(venue);
    // With the clock fixed at 25/12/2008 14:30:05 the backup gets the stamp 20081225143005.
    ini.setClock([] { return QDateTime(QDate(2008, 12, 25), QTime(14, 30, 5)); });
    ini.LoadBackOfficeIniSections(ds, sections);
    // Two records although one section exists: an absent section still gets a record, filled with
    // the defaults.
    ASSERT_EQ(ds.recordCount(), 2);
    ds.first();
    EXPECT_EQ(ds.value(QStringLiteral("nr_sezione")).toInt(), 0);
    EXPECT_EQ(ds.value(QStringLiteral("CodStampante")).toInt(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("BaudRate")).toInt(), 9600);
    EXPECT_EQ(ds.value(QStringLiteral("PortaStampante")).toString(), "COM2");
    EXPECT_TRUE(ds.value(QStringLiteral("StampaIntesta")).toBool());
    // The 1 in the file wins over the default 0.
    EXPECT_TRUE(ds.value(QStringLiteral("StampaMancia")).toBool());
    ds.next();
    EXPECT_FALSE(ds.value(QStringLiteral("StampaMancia")).toBool()) << "tag 0: false";
    EXPECT_EQ(ds.value(QStringLiteral("PortaStampante")).toString(), "");
    EXPECT_FALSE(ini.backedUp(TDmFileIni::FileKind::Cuvodesk)) << "loading writes nothing";

    // Has to be read before the first save, as the reference for the backup's content below.
    const QByteArray before = read(QStringLiteral("Cuvodesk.ini"));
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("BaudRate"), 19200);
    ds.post();
    ini.SaveIniCuvodesk(ds, sections);
    ds.next();
    ini.SaveIniCuvodesk(ds, sections);
    ExpectGolden(golden(QStringLiteral("section_store.ini")), read(QStringLiteral("Cuvodesk.ini")));

    // One backup for the two saves, holding the file as it was before the first one.
    const QStringList backups = QDir(path(QStringLiteral("Backup/Ini"))).entryList(QDir::Files);
    ASSERT_EQ(backups, QStringList {QStringLiteral("Cuvodesk.ini.20081225143005.ini")});
    // Under a fixed clock a second backup would carry the same name, so the content is what shows
    // that the second save did not overwrite the first copy.
    EXPECT_EQ(read(QStringLiteral("Backup/Ini/") + backups.first()), before);
    EXPECT_EQ(ini.GetBackupFolder(), path(QStringLiteral("Backup/Ini/")));

    // Restoring is copying the backup back.
    QFile::remove(path(QStringLiteral("Cuvodesk.ini")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Backup/Ini/") + backups.first()),
        path(QStringLiteral("Cuvodesk.ini"))));
    TDmFileIni again(venue);
    again.LoadBackOfficeIniSections(ds, sections);
    ds.first();
    // The original file had no BaudRate, so the default 9600 is back and the saved 19200 is gone.
    EXPECT_EQ(ds.value(QStringLiteral("BaudRate")).toInt(), 9600);
}

TEST_F(SectionStoreTest, EachFileIsBackedUpOnceBeforeItsFirstSave)
{
    // Declared before ini because the clock keeps a reference to it. It moves on one second per
    // call.
    int second = 0;
    TDmFileIni ini(venue);
    ini.setClock([&second] { return QDateTime(QDate(2026, 1, 2), QTime(10, 0, second++)); });
    SectionDataset generale;
    generale.addKey(QStringLiteral("VisualizzaScontrino"), K::Integer);
    ini.LoadSaleIniSections(generale, {QStringLiteral("Generale")});
    ini.LoadBackOfficeIniSections(ds, sections);
    ini.SaveIniTessaro(generale, {QStringLiteral("Generale")});
    ini.SaveIniTessaro(generale, {QStringLiteral("Generale")});
    ini.SaveIniCuvodesk(ds, sections);
    // The second Tessarino save does not ask the clock: Tessarino takes second 00 and Cuvodesk 01,
    // where a further backup would have pushed Cuvodesk to 02. entryList sorts by name, so
    // Cuvodesk comes first though it was saved last.
    EXPECT_EQ(QDir(path(QStringLiteral("Backup/Ini"))).entryList(QDir::Files),
        (QStringList {QStringLiteral("Cuvodesk.ini.20260102100001.ini"),
            QStringLiteral("Tessarino.ini.20260102100000.ini")}));
}

TEST_F(SectionStoreTest, AMissingFileIsNotWrittenAndAnEmptyDatasetIsRefused)
{
    QFile::remove(path(QStringLiteral("Cuvodesk.ini")));
    TDmFileIni ini(venue);
    ini.LoadBackOfficeIniSections(ds, sections);
    ds.first();
    EXPECT_EQ(ds.value(QStringLiteral("BaudRate")).toInt(), 9600) << "all defaults";
    // Loading copes with a missing file, but saving throws instead of creating one, and no backup
    // is recorded.
    EXPECT_THROW(ini.SaveIniCuvodesk(ds, sections), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Cuvodesk.ini"))));
    EXPECT_FALSE(ini.backedUp(TDmFileIni::FileKind::Cuvodesk));

    SectionDataset empty;
    empty.addKey(QStringLiteral("A"), K::Integer);
    // Opened without a load, the dataset has its columns but no record, which the save refuses.
    empty.open();
    try {
        TDmFileIni(venue).SaveIniTessaro(empty, {QStringLiteral("Generale")});
        // Reached when nothing was thrown. FAIL returns from the test, so the catch below does not
        // hide it.
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Errore in SaveIniTessaro(). Nessun record nella tabella");
    }
}

TEST_F(SectionStoreTest, ExistingSectionsOnlyAndTheLocatedFiles)
{
    // Settore2 holds a comment and no key, so it counts as not existing; Settore4 is loaded
    // although its one key is unknown to the dataset.
    write(QStringLiteral("Cuvodesk.ini"),
        "[Settore1]\r\nStampante=cucina\r\n[Settore2]\r\n; vuota\r\n[Settore4]\r\nPitch=1\r\n");
    TDmFileIni ini(venue);
    SectionDataset settori;
    settori.addKey(QStringLiteral("Stampante"), K::String);
    settori.addKey(QStringLiteral("SendCut"), K::Boolean, 1);
    settori.addKey(QStringLiteral("LineSpacing"), K::Integer, 5);
    QStringList names;
    for (int i = 0; i <= 100; ++i)
        names << QStringLiteral("Settore%1").arg(i);
    // Here the defaults given to addKey are not applied: SendCut was given 1 and reads false,
    // LineSpacing was given 5 and reads 0.
    ini.LoadExistingBackOfficeIniSections(settori, names);
    QList<int> loaded;
    for (settori.first(); !settori.eof(); settori.next()) {
        // section() is the position in names. As the list starts at Settore0, position and number
        // in the name agree: Settore4 gives 4.
        loaded << settori.section();
        EXPECT_FALSE(settori.value(QStringLiteral("SendCut")).toBool()) << "no tags";
        EXPECT_EQ(settori.value(QStringLiteral("LineSpacing")).toInt(), 0);
    }
    EXPECT_EQ(loaded, (QList<int> {1, 4}));

    EXPECT_EQ(ini.GetIniTessaro(), "Tessarino.ini");
    // The sale INI names the demo's own back-office INI; one that does not exist is
    // passed over for the program folder's.
    write(QStringLiteral("Tessarino.ini"), "[Generale]\r\nIniCuvodesk=altrove\\Manca.ini\r\n");
    EXPECT_EQ(ini.GetIniCuvodesk(), path(QStringLiteral("Cuvodesk.ini")));
    write(QStringLiteral("altrove/Back.ini"), "");
    write(QStringLiteral("Tessarino.ini"), "[Generale]\r\nIniCuvodesk=altrove\\Back.ini\r\n");
    // The same ini object now gives another answer, so the name is looked up again at the call.
    // The backslash is taken as a folder separator and the path is relative to the venue.
    EXPECT_EQ(ini.GetIniCuvodesk(), path(QStringLiteral("altrove/Back.ini")));

    // The file is expected in config below the given folder, with or without a final slash, and a
    // missing one throws.
    EXPECT_THROW(ini.GetPlurexIniFileName(path(QStringLiteral("Bridge"))), std::runtime_error);
    write(QStringLiteral("Bridge/config/Davolo.ini"), "");
    EXPECT_EQ(ini.GetPlurexIniFileName(path(QStringLiteral("Bridge/"))),
        path(QStringLiteral("Bridge/config/Davolo.ini")));

    write(QStringLiteral("Tessaro.ini"), "");
    // With both sale INIs present the choice is ambiguous and throws. With one left its name is
    // returned, and with none a marker text comes back instead of an exception.
    TDmFileIni both(venue);
    try {
        both.GetIniTessaro();
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(),
            "Ini non determinabile in TDmFileIni.GetIniTessaro: presenti sia "
            "Tessaro.ini che Tessarino.ini");
    }
    QFile::remove(path(QStringLiteral("Tessarino.ini")));
    EXPECT_EQ(TDmFileIni(venue).GetIniTessaro(), "Tessaro.ini");
    QFile::remove(path(QStringLiteral("Tessaro.ini")));
    EXPECT_EQ(TDmFileIni(venue).GetIniTessaro(), "<sconosciuto>");
}

} // namespace
