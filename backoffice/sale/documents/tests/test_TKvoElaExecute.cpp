/*
 * Checks how the driver turns printer commands into small text files and hands them to the
 * service's input folder. Each test gets its own temporary program folder, INI and initialised
 * driver. A command writes one or more job files in Temp and copies them to the input folder,
 * where the tests read them directly or let the simulator run them.
 */
#include "Dataset.h"
#include "ElamiTipi.h"
#include "FiscalPrinterSimulator.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TKvoElaExecute.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder with a Temp folder, an exchange folder with its input folder and the
// program's INI naming it.
class ElaExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("ee/EE_IN"));
        // The driver's work folder is Temp under this path, so it is set before the driver is
        // made.
        ProgramFolder::setPath(dir.path());
        IniFile ini(iniName());
        // As written on the original platform: backslashes, no trailing separator.
        QString base = QDir(dir.path()).filePath("ee");
        // A base such as \tmp\x\ee must come out of the driver as /tmp/x/ee/, with forward slashes
        // and a closing one.
        base.replace('/', '\\');
        ini.writeString("ELA EXECUTE Path", "Path", base);
        ini.writeString("ELA EXECUTE Path", "Path_IN", "");
        ptr = std::make_unique<TKvoElaExecute>();
        // Initialize() reads the INI named here, so the name goes first; later INI changes count
        // only after another Initialize().
        ptr->SetIniFileName(iniName());
        ptr->Initialize();
    }
    QString iniName() const { return QDir(dir.path()).filePath("Cuvodesk.ini"); }
    QString inFolder() const { return QDir(dir.path()).filePath("ee/EE_IN"); }
    QStringList inFiles() const { return QDir(inFolder()).entryList(QDir::Files, QDir::Name); }
    QStringList workFiles() const
    {
        return QDir(dir.filePath("Temp")).entryList(QDir::Files, QDir::Name);
    }
    QByteArray inFile(const QString &name) const
    {
        QFile f(QDir(inFolder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the driver, so the folder is removed only after the driver is gone.
    QTemporaryDir dir;
    std::unique_ptr<TKvoElaExecute> ptr;
    TKvoElaExecute &driver() { return *ptr; }
};

} // namespace

TEST_F(ElaExecuteTest, SettingsAndFolders)
{
    EXPECT_EQ(driver().BasePath(), dir.path() + "/ee/");
    EXPECT_EQ(driver().PathIN(), dir.path() + "/ee/EE_IN/");
    EXPECT_EQ(driver().PathOUT(), dir.path() + "/ee/EE_OUT/");
    EXPECT_EQ(driver().WorkFolder(), dir.path() + "/Temp/");
    EXPECT_FALSE(driver().ModoGestionale());
    EXPECT_FALSE(driver().HeaderTable()->active());

    IniFile ini(iniName());
    ini.writeString("ELA EXECUTE Path", "Path", QDir(dir.path()).filePath("missing"));
    ini.writeBool("ELA EXECUTE CRF Info", "Modo", true);
    driver().Initialize();
    // A base folder that does not exist leaves the input path empty, whereas EE_OUT above is
    // reported although SetUp never creates it.
    EXPECT_EQ(driver().PathIN(), "");
    EXPECT_TRUE(driver().ModoGestionale());
    // Without an input folder the copy fails, and says so; the job file stays.
    try {
        driver().InviaComandoDiretto(ecRapportoFiscaleZ);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // Only the start is compared, since the message goes on with a file name that changes with
        // the time.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "FiskoraEE.InternalStampa: SendFileToINFolder(). Dettaglio errore: impossibile "
            "copiare il file "));
    }
    // A fiscal Z normally makes two jobs; the failed copy of the first stops the command, and that
    // job is not counted.
    EXPECT_EQ(workFiles().size(), 1);
    EXPECT_EQ(driver().JobCounter(), 0);
}

TEST_F(ElaExecuteTest, JobsAreNamedAndWrittenAsCodeLines)
{
    // The result is the running number of jobs: the fiscal Z adds two, the next command one, hence
    // 2 and then 3.
    EXPECT_EQ(driver().InviaComandoDiretto(ecRapportoFiscaleZ), 2);
    EXPECT_EQ(driver().InviaComandoDiretto(ecRapportoGestionaleZ, "3"), 3);
    const QStringList files = inFiles();
    ASSERT_EQ(files.size(), 3);
    // Same second or not, the counter keeps the names apart: 0, 1, 2 end the stamps.
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files.at(i).startsWith("Scontrino ")) << files.at(i).toStdString();
        EXPECT_EQ(files.at(i).size(), QString("Scontrino 20260101120000x.txt").size());
    }
    QStringList contents;
    for (const QString &f : files)
        contents << QString::fromLatin1(inFile(f));
    // Sorted by content, so the comparison does not depend on the order of the file names.
    contents.sort();
    EXPECT_EQ(contents, (QStringList {"1080;3\r\n", "1333\r\n", "1334;\r\n"}));
    // The jobs are copied, not moved, so Temp keeps its three files as well.
    EXPECT_EQ(workFiles().size(), 3);
}

// The whole road to the simulated printer: the service runs the job files of the input
// folder as code lines.
TEST_F(ElaExecuteTest, SimulatedServiceRunsTheJobs)
{
    FiscalPrinterSimulator printer(QDir(dir.path()).filePath("sim"));
    driver().InviaComandoDiretto(ecRapportoFiscaleZ);
    driver().InviaComandoDiretto(ecRapportoFiscaleNZ, "5;9;");
    driver().InviaComandoDiretto(ecRapportoFiscaleDate, "01032026;31032026;1;");
    driver().InviaComandoDiretto(ecRapportoGestionaleZ, "10");
    driver().InviaComandoDiretto(ecRapportoGestionaleX, "3");
    // Five commands make 2 + 1 + 1 + 2 + 1 = 7 jobs: the management Z with "10" is followed by a
    // 1081 line, which "3" did not bring in the test above.
    EXPECT_EQ(printer.runCodeJobs(inFolder()), 7);
    EXPECT_EQ(printer.codeLog(),
        (QStringList {"1333=0", "1334;=0", "1335;5;9;=0", "1336;01032026;31032026;1;=0",
            "1080;10=0", "1081;=0", "1070;3=0"}));
    // Only the fiscal Z closes the day in the journal; the management Z adds no closure.
    EXPECT_EQ(printer.journal().closures().size(), 1);
    EXPECT_TRUE(inFiles().isEmpty());
}
