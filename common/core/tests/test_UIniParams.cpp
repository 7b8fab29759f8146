/*
 * Checks the typed getters that turn INI keys into program settings, with the default each gives
 * when its key or file is absent. A getter takes the run's ini() object, reaches the back-office,
 * sale or own INI through it, and converts the text to a number, boolean, string or path. The
 * tests therefore write a file, call the getter and often rewrite the file and call again. A new
 * run is started where a file missing at first has since been created. The order counter is the
 * exception among these settings: it is also written back, and must stay correct when several
 * users advance it at once.
 */
#include "IniFile.h"
#include "IniFixture.h"
#include "UIniParams.h"

#include <QSet>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A setting read through its getter: its value before the test writes its file, and after.
struct IniKey {
    const char *name;
    // The closure puts the result into a QVariant, so getters that return booleans, numbers and
    // text fit in one table.
    std::function<QVariant()> read;
    QVariant before;
    QVariant after;
};

// Calls each getter again and compares it with one of its two expected values. The name goes into
// the failure text, since all keys share the same check.
void expectKeys(const std::vector<IniKey> &keys, bool written)
{
    for (const IniKey &k : keys)
        EXPECT_EQ(k.read(), written ? k.after : k.before) << k.name;
}

} // namespace

class UIniParams : public IniFixture {
protected:
    // The back-office INI beside the program, found through an empty sale INI.
    IniFile &backOffice(const QByteArray &text = "[Vendita]\n")
    {
        // Writing before the Get call matters: with no back-office file on disk, GetBackOfficeIni
        // raises.
        write("Cuvodesk.ini", text);
        return *ini().GetBackOfficeIni();
    }
};

TEST_F(UIniParams, CassaIsOneWhenMissingOrUnreadable)
{
    // No back-office INI at all: the error is swallowed.
    EXPECT_EQ(GetCassa(ini()), 1);
    // The same missing file stops GetListino with an exception, so the tolerance belongs to
    // GetCassa and not to the look-up beneath it.
    EXPECT_THROW(GetListino(ini()), std::runtime_error);

    // The earlier failure does not stick: once the file exists, the same run reads it.
    backOffice("[Vendita]\nListino=4\n");
    EXPECT_EQ(GetCassa(ini()), 1);
    EXPECT_EQ(GetListino(ini()), 4);
    write("Cuvodesk.ini", "[Vendita]\nCassa=abc\n");
    EXPECT_EQ(GetCassa(ini()), 1);
    write("Cuvodesk.ini", "[VENDITA]\ncassa=3\n");
    EXPECT_EQ(GetCassa(ini()), 3); // read again at every call
}

TEST_F(UIniParams, NextNumeratoreWrapsAtItsMaximum)
{
    struct Case {
        int numeratore;
        int max;
        int next;
    };
    // The next number is the current one plus 1, or 1 once the current one has reached the
    // maximum. With a maximum of 10, 9 gives 10 while 10 and 12 give 1. A maximum of 0 means no
    // limit, so 10 gives 11 and 99999 gives 100000.
    const Case cases[]
        = {{9, 10, 10}, {10, 10, 1}, {12, 10, 1}, {0, 0, 1}, {10, 0, 11}, {99999, 0, 100000}};
    // This local variable hides the file(...) helper that other tests call for paths.
    IniFile &file = backOffice();
    for (const Case &c : cases) {
        SetNumeratore(ini(), c.numeratore);
        file.writeInteger("Esporta Comanda", "MaxNumeratore", c.max);
        QString text;
        EXPECT_EQ(GetNextNumeratore(ini(), text), c.next) << c.numeratore << "/" << c.max;
        EXPECT_EQ(text, QString::number(c.next));
        // The advanced number must be in the file as well, because the following call starts from
        // what is stored.
        EXPECT_EQ(file.readInteger("Esporta Comanda", "Numeratore"), c.next);
    }
}

TEST_F(UIniParams, NumeratoreAdvancedAtTheSameMomentGivesDistinctNumbers)
{
    const QString path = backOffice("[Esporta Comanda]\nNumeratore=0\n").fileName();
    constexpr int workers = 4;
    constexpr int perWorker = 15;
    // The outer vector gets its full size before the threads start, and each thread appends to its
    // own element, so no lock is needed here.
    std::vector<std::vector<int>> got(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        // The worker number is captured by value because the loop changes it while threads run.
        // The other captures are references, which stay valid because the threads are joined
        // before this test returns.
        threads.emplace_back([&, w] {
            IniFile own(path); // as another program would hold it
            for (int i = 0; i < perWorker; ++i)
                got[w].push_back(AdvanceNumeratore(own));
        });
    }
    for (std::thread &t : threads)
        t.join();
    QSet<int> seen;
    for (const auto &numbers : got)
        for (int n : numbers)
            seen.insert(n);
    // Four workers taking 15 numbers each must give 60 different ones. If two read the same stored
    // value before either wrote, both would return the same number and the set would be smaller.
    EXPECT_EQ(seen.size(), workers * perWorker);
    // Starting from 0, a final value of 60 shows that no step was lost.
    EXPECT_EQ(IniFile(path).readInteger("Esporta Comanda", "Numeratore"), workers * perWorker);
}

TEST_F(UIniParams, PathFileExportDropsTheValuesLeadingBackslash)
{
    QTemporaryDir monitorDir;
    QString monitorIni = monitorDir.filePath("Monitor/MONITOR.INI");
    TestSupport::writeFile(monitorIni, "[Monitor]\nPathExport=\\Export\\Comande\\\n");
    // The separators are changed after the file is written, since writing needs the path in its
    // usual form and the setting is meant to hold backslashes.
    monitorIni.replace('/', '\\');
    backOffice("[Tabelle da esportare]\nMonitorFileIni=" + monitorIni.toUtf8()
        + "\nMonitorFileIniSection=Monitor\n"
          "[Esporta Comanda]\nParamPathFileExport=PathExport\n");
    EXPECT_EQ(GetPathFileExport(ini()), monitorDir.filePath("Monitor/Export/Comande/"));

    // A monitor INI that does not exist: its folder alone.
    write("Cuvodesk.ini", "[Tabelle da esportare]\nMonitorFileIni=\\mnt\\none\\Mon.ini\n");
    EXPECT_EQ(GetPathFileExport(ini()), "/mnt/none/");
    write("Cuvodesk.ini", "[Vendita]\n");
    // With no monitor INI configured there is no folder to start from, and the result is empty.
    EXPECT_EQ(GetPathFileExport(ini()), "");
}

TEST_F(UIniParams, SectorDefaultsWithoutItsSection)
{
    // Each value differs from the default of its getter, so a getter that ignored the file would
    // fail. Some defaults are not zero: SendLineFeed is on, and LineSpacing and RighePretaglio are
    // 1.
    backOffice("[Settore1]\nStampante=Cucina\nSendLineFeed=0\nLineSpacing=2\nPitch=3\n"
               "SendCut=1\nRighePretaglio=5\nUsaColore=1\nFileModello=Modelli\\cucina.txt\n");
    // The folder is modelli, while the setting says Modelli. The first lookup therefore returns
    // the path as stored, and the setting written at the end, with the folder spelled as on disk,
    // picks up the file's real name CUCINA.TXT.
    write("modelli/CUCINA.TXT", "x");

    // Sector 2 has no section; sector 1 gives every key. The folder part of the model is
    // given as stored; only the file name is found without case.
    const struct {
        const char *name;
        std::function<QVariant(int)> read;
        // For FileModello the default is the program folder with a slash: an empty model name
        // joined to that folder.
        QVariant withoutSection;
        QVariant fromSection;
    } keys[] = {
        {"Stampante", [this](int n) { return QVariant(GetSettoreStampante(ini(), n)); }, "",
            "Cucina"},
        {"SendLineFeed", [this](int n) { return QVariant(GetSettoreSendLineFeed(ini(), n)); }, true,
            false},
        {"LineSpacing", [this](int n) { return QVariant(GetSettoreLineSpacing(ini(), n)); }, 1, 2},
        {"Pitch", [this](int n) { return QVariant(GetSettorePitch(ini(), n)); }, 0, 3},
        {"RighePretaglio", [this](int n) { return QVariant(GetSettoreRighePretaglio(ini(), n)); },
            1, 5},
        {"SendCut", [this](int n) { return QVariant(GetSettoreSendCut(ini(), n)); }, false, true},
        {"UsaColore", [this](int n) { return QVariant(GetSettoreUsaColore(ini(), n)); }, false,
            true},
        {"FileModello", [this](int n) { return QVariant(GetSettoreFileModello(ini(), n)); },
            folder() + "/", folder() + "/Modelli/cucina.txt"},
    };
    for (const auto &k : keys) {
        EXPECT_EQ(k.read(2), k.withoutSection) << k.name;
        EXPECT_EQ(k.read(1), k.fromSection) << k.name;
    }
    write("Cuvodesk.ini", "[Settore1]\nFileModello=modelli\\cucina.txt\n");
    EXPECT_EQ(GetSettoreFileModello(ini(), 1), folder() + "/modelli/CUCINA.TXT");
}

TEST_F(UIniParams, BackOfficeAndSaleDefaults)
{
    // Listino appears in neither version of the files and must stay 0. UtilizzoPrezzoSt is on by
    // default, so the file turns it off, while the other booleans go from off to on.
    const std::vector<IniKey> keys = {
        {"Listino", [this] { return QVariant(GetListino(ini())); }, 0, 0},
        {"UtilizzoPrezzoSt", [this] { return QVariant(GetUtilizzoPrezzoSt(ini())); }, true, false},
        {"EstensioneFile", [this] { return QVariant(GetEstensioneFile(ini())); }, "", "DT3"},
        {"UsaStampaSettori", [this] { return QVariant(GetUsaStampaSettori(ini())); }, false, true},
        {"ArticoloBuono", [this] { return QVariant(GetArticoloBuono(ini())); }, 0, 900},
        {"StampaProgressivo", [this] { return QVariant(GetScontrinoStampaProgressivo(ini())); },
            false, true},
        {"StampaNrTavolo", [this] { return QVariant(GetStampaNrTavolo(ini())); }, false, true},
    };
    backOffice();
    expectKeys(keys, false);

    // ArticoloBuono and the two Scontrino keys come from the sale INI, the remaining ones from the
    // back-office INI, so both files have to be written before the second pass.
    write("Tessarino.ini",
        "[Esportazione]\nArticoloBuono=900\n[Scontrino]\nStampaProgressivo=1\n"
        "StampaNrTavolo=1\n");
    write("Cuvodesk.ini",
        "[Vendita]\nUtilizzoPrezzoSt=0\n[Esporta Comanda]\nEstensioneFile=DT3\n"
        "[Stampa Settori]\nUsaStampaSettori=1\n");
    newRun(); // the sale INI now exists
    expectKeys(keys, true);
}

// Each key of the server's own INI, read without the file and then from it.
TEST_F(UIniParams, OwnIniDefaultsAndValues)
{
    // The ports are expected as text and the counts as numbers. GestioneHotel is on by default,
    // and an unset PathFileHotel gives the program folder with a slash.
    const std::vector<IniKey> keys = {
        {"PortaTcp", [this] { return QVariant(GetPortaTcp(ini())); }, "4096", "5000"},
        {"PortClient", [this] { return QVariant(GetPortClient(ini())); }, "4097", "5001"},
        {"NrClient", [this] { return QVariant(GetNrClient(ini())); }, 0, 2},
        {"IpClient2", [this] { return QVariant(GetIpClient(ini(), "IpClient2")); }, "",
            "192.168.1.20"},
        {"AggiornaClient", [this] { return QVariant(GetAggiornaClient(ini())); }, false, true},
        {"IDEN_TAVOLO_MANCANTE", [this] { return QVariant(GetIdenTavoloMancante(ini())); }, "C",
            "X"},
        {"BaseSommaTavoloErrore", [this] { return QVariant(GetBaseSommaTavoloErrore(ini())); }, 0,
            100},
        {"PrivateDir", [this] { return QVariant(GetServerPrivateDir(ini())); }, "", "/Priv"},
        {"StampaContoProva", [this] { return QVariant(GetStampaContoProva(ini())); }, false, true},
        {"StampaScontrino", [this] { return QVariant(GetStampaScontrino(ini())); }, false, true},
        {"StampaRiepilogo", [this] { return QVariant(GetStampaRiepilogo(ini())); }, false, true},
        {"GestioneHotel", [this] { return QVariant(GetServerGestioneHotel(ini())); }, true, false},
        {"PathFileHotel", [this] { return QVariant(GetServerPathFileHotel(ini())); },
            folder() + "/", "/mnt/hotel/"},
        {"EstensioneHotel", [this] { return QVariant(GetServerEstensioneHotel(ini())); }, "HOT",
            "TXT"},
        {"ClienteDiretto", [this] { return QVariant(GetServerClienteDiretto(ini())); }, 0, 5},
        {"ClienteAlbergo", [this] { return QVariant(GetServerClienteAlbergo(ini())); }, 0, 6},
    };
    expectKeys(keys, false);

    // PrivateDir and PathFileHotel are stored with backslashes and must come back with forward
    // slashes. The file name is in upper case, and the keys are spread over four sections, so a
    // getter that looks in the wrong section would return its default.
    write("GORVIK.INI",
        "[Palmare]\nPortaTcp=5000\n[Client]\nPortClient=5001\nNrClient=2\n"
        "IpClient2=192.168.1.20\nAggiornaClient=1\n[Identificativi]\n"
        "IDEN_TAVOLO_MANCANTE=X\n[Generale]\nBaseSommaTavoloErrore=100\n"
        "PrivateDir=\\Priv\nStampaContoProva=1\nStampaScontrino=1\n"
        "StampaRiepilogo=1\nGestioneHotel=0\nPathFileHotel=\\mnt\\hotel\\\n"
        "EstensioneHotel=TXT\nClienteDiretto=5\nClienteAlbergo=6\n");
    newRun(); // the file now exists
    // The getters are called without a sink, so this call is what gives the recorder a chance to
    // receive a message and makes the last check meaningful.
    ini().GetServerIni(&recorder); // the file is there: nothing to tell
    expectKeys(keys, true);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(UIniParams, IniTessaroFallsBackToTheFilesBesideTheProgram)
{
    QTemporaryDir other;
    // The configured file is empty, because its existence is enough for the path to be accepted.
    const QString configured = TestSupport::writeFile(other.filePath("Tessarino.ini"), "");
    write("Gorvik.ini", "[Generale]\nIniTessaro=" + configured.toUtf8() + "\n");
    EXPECT_EQ(GetIniTessaro(ini()), configured);

    // The configured file is missing and no Tessarino.ini lies beside the program, so Cuvotap.ini
    // is the answer even though it does not exist either. Once TESSARINO.INI is written it takes
    // precedence, in its spelling on disk.
    write("Gorvik.ini", "[Generale]\nIniTessaro=\\missing\\Tessarino.ini\n");
    EXPECT_EQ(GetIniTessaro(ini()), file("Cuvotap.ini")); // taken without a further test
    write("TESSARINO.INI", "");
    EXPECT_EQ(GetIniTessaro(ini()), file("TESSARINO.INI"));
}
