/*
 * Checks how a program run finds, opens and keeps its INI files, and what it tells the operator
 * when one is missing. The Locate and Find calls fill in a path, and the Get calls return an
 * IniFile object that the run holds on to. To find the back-office INI a run first consults the
 * sale INI, whose IniCuvodesk key may name another file, so a missing sale INI can produce a
 * message during a back-office look-up. Which messages have been told is remembered per run, hence
 * the calls to newRun wherever a test needs that memory cleared.
 */
#include "IniFile.h"
#include "IniFixture.h"

#include <stdexcept>

namespace {
// Builds the expected message for a pair of alternative file names. The three arguments go into
// one arg call, which replaces the markers in a single pass, so a percent sign in the folder path
// cannot be taken for a later marker.
QString pairMessage(const QString &folder, const char *first, const char *second)
{
    return QStringLiteral("Nel percorso \"%1/\" non è stato trovato né file %2 né il file %3 di "
                          "configurazione della procedura. La procedura utilizzerà la "
                          "parametrizzazione pre-impostata (default).")
        .arg(folder, QLatin1String(first), QLatin1String(second));
}
} // namespace

class UApplication : public IniFixture { };

TEST_F(UApplication, LocatorsPreferTheFirstFileWithoutRegardToCase)
{
    // Each row lists the files on disk and the names the two look-ups must give. The first name of
    // a pair wins when both exist, and the second is used when it stands alone. The result carries
    // the spelling found on disk, such as CUVODESK.INI.
    struct Case {
        QStringList files;
        const char *backOffice; // expected file name, "" for none
        const char *sale;
    };
    const Case cases[] = {
        {{"Cuvodesk.ini", "Cuvomat.ini", "Tessarino.ini", "Cuvotap.ini"}, "Cuvodesk.ini",
            "Tessarino.ini"},
        {{"Cuvomat.ini", "Cuvotap.ini"}, "Cuvomat.ini", "Cuvotap.ini"},
        {{"CUVODESK.INI", "tessarino.INI"}, "CUVODESK.INI", "tessarino.INI"},
        {{"cuvomat.ini"}, "cuvomat.ini", ""},
    };
    for (const Case &c : cases) {
        // A folder for each case keeps the files of an earlier row from being found.
        QTemporaryDir caseDir;
        ProgramFolder::setPath(caseDir.path());
        newRun();
        for (const QString &f : c.files)
            TestSupport::writeFile(caseDir.filePath(f), "[Generale]\n");
        // The marker text shows that a look-up which finds nothing leaves the caller's variable as
        // it was.
        QString backOffice = QStringLiteral("unchanged");
        QString sale = QStringLiteral("unchanged");
        ini().LocateBackOfficeIni(backOffice, &recorder);
        ini().FindSaleIniPath(sale, &recorder);
        const QString bo = QLatin1String(c.backOffice);
        const QString sa = QLatin1String(c.sale);
        EXPECT_EQ(backOffice, bo.isEmpty() ? QStringLiteral("unchanged") : caseDir.filePath(bo));
        EXPECT_EQ(sale, sa.isEmpty() ? QStringLiteral("unchanged") : caseDir.filePath(sa));
    }
}

TEST_F(UApplication, MissingFilesAreReportedOncePerRunAndFile)
{
    // Four look-ups give two messages: the first back-office call and the first sale call speak,
    // and the repeat of each stays silent.
    QString path = QStringLiteral("keep");
    ini().LocateBackOfficeIni(path, &recorder);
    ini().FindBackOfficeIniPath(path, &recorder); // the touch program's name shares the flag
    ini().LocateSaleIni(path, &recorder);
    ini().LocateSaleIni(path, &recorder);
    EXPECT_EQ(path, "keep");
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages.at(0), pairMessage(folder(), "Cuvodesk.ini", "Cuvomat.ini"));
    EXPECT_EQ(recorder.messages.at(1), pairMessage(folder(), "Tessarino.ini", "Cuvotap.ini"));

    newRun(); // a new run
    ini().LocateBackOfficeIni(path, &recorder);
    // The recorder outlives the run, so its two earlier messages stay and the new run adds a
    // third.
    EXPECT_EQ(recorder.messages.size(), 3);
}

TEST_F(UApplication, ALookUpWithoutASinkLogsTheMessageAndCountsAsTold)
{
    QString path;
    ini().LocateSaleIni(path);
    // Neither this call nor the next reaches the recorder: the look-up above, made with no sink,
    // has already used up the single message for the sale INI.
    ini().GetSaleIni(&recorder);
    ini().LocateSaleIni(path, &recorder);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(UApplication, OwnIniIsTheUpperCasedProgramNameFoundWithoutCase)
{
    write("Gorvik.ini", "[Palmare]\nPortaTcp=5000\n");
    QString path;
    ini().LocateOwnIni(path, &recorder);
    EXPECT_EQ(path, file("Gorvik.ini"));
    // The object opened by GetServerIni reads the same file that LocateOwnIni found.
    EXPECT_EQ(ini().GetServerIni(&recorder)->readString("Palmare", "PortaTcp"), "5000");
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(UApplication, MissingOwnIniIsReportedOnceAndReadsDefaults)
{
    QString path;
    ini().LocateOwnIni(path, &recorder);
    ini().LocateOwnIni(path, &recorder);
    // Unlike the back-office and sale look-ups, this one fills in a path even though the file is
    // missing. The message spells the name in upper case, the path does not.
    EXPECT_EQ(path, file("Gorvik.ini"));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.at(0),
        QStringLiteral("Nel percorso \"%1/\" non è stato trovato il file GORVIK.INI di "
                       "configurazione della procedura. La procedura utilizzerà la "
                       "parametrizzazione pre-impostata (default).")
            .arg(folder()));
    EXPECT_EQ(ini().GetServerIni(&recorder)->readString("Palmare", "PortaTcp", "4096"), "4096");
}

TEST_F(UApplication, MissingSaleIniGivesOneMessageAndDefaults)
{
    // A missing sale INI still gives a usable object that answers with the caller's default. The
    // second call returns the same pointer and adds no message.
    IniFile *sale = ini().GetSaleIni(&recorder);
    EXPECT_EQ(sale->readInteger("Esportazione", "ArticoloBuono", 42), 42);
    EXPECT_EQ(ini().GetSaleIni(&recorder), sale);
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(UApplication, IniCuvodeskNamingAMissingFileFallsBackSilently)
{
    // The configured path leads nowhere, so the Cuvodesk.ini beside the program is taken, and the
    // operator is not told of the change.
    write("Tessarino.ini", "[Generale]\nIniCuvodesk=C:\\Nowhere\\Cuvodesk.ini\n");
    write("Cuvodesk.ini", "[Vendita]\nListino=3\n");
    IniFile *backOffice = ini().GetBackOfficeIni(&recorder);
    EXPECT_EQ(backOffice->fileName(), file("Cuvodesk.ini"));
    EXPECT_EQ(backOffice->readInteger("Vendita", "Listino"), 3);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(UApplication, IniCuvodeskWithBackslashesNamesTheFile)
{
    // The setting differs from the file on disk both in its separators and in the case of the
    // name. Two Listino values, 7 in the configured file and 3 in the one beside the program, show
    // which was opened.
    QTemporaryDir other;
    const QString elsewhere
        = TestSupport::writeFile(other.filePath("shared/CUVODESK.INI"), "[Vendita]\nListino=7\n");
    QString windowsStyle = other.filePath("shared/Cuvodesk.ini");
    windowsStyle.replace('/', '\\');
    write("Tessarino.ini", "[Generale]\nIniCuvodesk=" + windowsStyle.toUtf8() + "\n");
    write("Cuvodesk.ini", "[Vendita]\nListino=3\n");

    EXPECT_EQ(ini().GetBackOfficeIni(&recorder)->fileName(), elsewhere);
    EXPECT_EQ(ini().GetBackOfficeIni(&recorder)->readInteger("Vendita", "Listino"), 7);

    // Once created the object keeps its file, whatever the sale INI says later.
    write("Tessarino.ini", "[Generale]\nIniCuvodesk=\n");
    EXPECT_EQ(ini().GetBackOfficeIni(&recorder)->fileName(), elsewhere);
}

TEST_F(UApplication, MissingBackOfficeIniRaisesUntilTheFileExists)
{
    // The key names a missing file and nothing lies beside the program, so there is no file to
    // fall back on. Both calls must raise, with the path in forward slashes, yet the operator gets
    // the message about the pair once.
    write("Tessarino.ini", "[Generale]\nIniCuvodesk=\\srv\\Cuvodesk.ini\n");
    for (int call = 0; call < 2; ++call) {
        try {
            ini().GetBackOfficeIni(&recorder);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("Ini Cuvodesk non trovato in path: /srv/Cuvodesk.ini"));
        }
    }
    EXPECT_EQ(
        recorder.messages, QStringList {pairMessage(folder(), "Cuvodesk.ini", "Cuvomat.ini")});

    // A failed call leaves nothing behind in the run: as soon as the second file of the pair
    // exists, the next call in the same run opens it.
    write("Cuvomat.ini", "[Vendita]\nListino=2\n");
    EXPECT_EQ(ini().GetBackOfficeIni(&recorder)->readInteger("Vendita", "Listino"), 2);
}

TEST_F(UApplication, EachRunTellsItsOwnMessagesAndSeesTheOtherRunsWrites)
{
    write("Cuvodesk.ini", "[Vendita]\nListino=1\n");
    // A second ProgramIni stands for another program working in the same folder, with its own
    // objects and its own record of told messages.
    ProgramIni other;
    Recorder otherRecorder;
    IniFile *mine = ini().GetBackOfficeIni(&recorder);
    IniFile *theirs = other.GetBackOfficeIni(&otherRecorder);
    ASSERT_NE(mine, theirs);
    // Neither run finds a sale INI: each tells its own operator.
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(otherRecorder.messages.size(), 1);

    // Listino goes from 1 to 4 through one object and then to 6 by a direct write to the file.
    // Each change must show in an object opened before it, so values may not be served from an old
    // copy.
    theirs->writeInteger("Vendita", "Listino", 4);
    EXPECT_EQ(mine->readInteger("Vendita", "Listino"), 4);
    TestSupport::writeFile(file("Cuvodesk.ini"), "[Vendita]\nListino=6\n");
    EXPECT_EQ(theirs->readInteger("Vendita", "Listino"), 6);
}
