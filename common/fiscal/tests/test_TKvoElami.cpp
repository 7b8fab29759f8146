/*
 * Drives the fiscal layer from a receipt or command down to what the printer recorded. The
 * fixture's tests run on a simulated printer, where jobs end with a notification, so they wait on
 * a condition before reading the journal or the job files. The plain tests use a driver with
 * scripted answers, to count lock calls and to emit notifications by hand. In both, questions for
 * the operator go to a scripted prompter that records them. The ini file name, prompter and retry
 * pause are set before Inizializza(), and jobs and commands come after it.
 */
#include "ElamiXml.h"
#include "FiscalCodes.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "FiscalPrompter.h"
#include "ProgramFolder.h"
#include "SimulatedCrf.h"
#include "TKvoElami.h"
#include "TScontrino.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers are taken from the front of the list. Once it is empty the answer is "No", so an
// unplanned question ends the retries instead of prolonging them. Information and error texts
// share one list and are counted together.
struct ScriptedPrompter : FiscalPrompter {
    QList<bool> risposte; // answers to the next questions; then "No"
    QStringList domande, messaggi;
    bool ChiediConferma(const QString &t) override
    {
        domande << t;
        return risposte.isEmpty() ? false : risposte.takeFirst();
    }
    void Informazione(const QString &t) override { messaggi << t; }
    void Errore(const QString &t) override { messaggi << t; }
};

bool attendi(const std::function<bool()> &condizione)
{
    return TestSupport::waitFor(condizione, 30000);
}

// The fiscal layer on the simulated printer, in a program folder with a Temp folder.
class KvoElamiTest : public ::testing::Test, protected SimulatedCrf {
protected:
    // The macro matters because a fatal failure inside start() would only leave start() itself;
    // this way SetUp() stops too. Inizializza() is left to each test, so that a test can change
    // the driver first, as the Z report test does.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        kvo = std::make_unique<TKvoElami>(&driver);
        kvo->setObjectName("KvoElami");
        kvo->SetIniFileName(QDir(dir.path()).filePath("Cuvodesk.ini"));
        kvo->SetPrompter(&prompter);
        kvo->SetPausaRitentativoMs(1);
    }

    // Sorting by name keeps first() predictable when several files are present.
    QStringList fileJob() const
    {
        return QDir(dir.filePath("Temp")).entryList(QDir::Files, QDir::Name);
    }

    // Declared before kvo, which is given its address: members are destroyed in reverse order, so
    // the prompter outlives the object that uses it.
    ScriptedPrompter prompter;
    std::unique_ptr<TKvoElami> kvo;
};

} // namespace

TEST_F(KvoElamiTest, ReceiptPrintsOnTheSimulatedPrinter)
{
    kvo->Inizializza();
    ASSERT_TRUE(kvo->IsAttivo());
    EXPECT_EQ(kvo->CartellaJob(), dir.path() + "/Temp/");
    EXPECT_EQ(kvo->CrfInfo().Value(ciiModello), "CRF 4095");
    EXPECT_EQ(kvo->GetTipoStampante(), 4);
    EXPECT_FALSE(kvo->IsModoEsteso());
    EXPECT_EQ(kvo->CrfInfo().Value(ciiCartaLarghezza), "80 mm.");
    EXPECT_EQ(kvo->GetCrfRigaCaratteri(), 36);
    EXPECT_EQ(kvo->CrfInfo().Value(ciiGestAttivato), "No");
    EXPECT_EQ(kvo->Intestazione().size(), 5);
    // The list counts from 0 while the entries carry their own number from 1, so index 3 holds
    // entry 4.
    EXPECT_EQ(kvo->Intestazione().at(3), "4=***|0|0|1");

    TScontrino s(stFiscale);
    s.SetApertura();
    s.SetTavolo("7", 1201);
    // 2.20 twice is 4.40, and the discount of 0.40 below brings it to the 4.00 expected in the
    // journal.
    s.SetArticolo(QString::fromUtf8("Caffè & brioche"), 1, 2.20, 2, 10);
    s.SetSconto("Sconto", 0.40);
    s.SetPagamento(0, 0);
    s.SetChiusura();
    // Connected before Stampa(), so that a notification cannot slip by before anyone listens.
    QList<std::pair<int, int>> notifiche;
    QObject::connect(kvo.get(), &TKvoElami::NotifyJob, [&](int j, int c) {
        notifiche.append({j, c});
    });
    const int job = kvo->Stampa(s);
    ASSERT_GT(job, 0);
    // Nothing is waited for between Stampa() and this check: the job's file must still be there
    // when the call returns.
    ASSERT_EQ(fileJob().size(), 1);
    EXPECT_TRUE(fileJob().first().startsWith("Scontrino "));
    ASSERT_TRUE(attendi([&] { return !notifiche.isEmpty(); }));
    EXPECT_EQ(notifiche.first(), std::make_pair(job, 0));

    ASSERT_EQ(printer.journal().receipts().size(), 1);
    const FiscalJournalReceipt &r = printer.journal().receipts().first();
    EXPECT_EQ(r.number, 1);
    EXPECT_DOUBLE_EQ(r.total, 4.0);
    // The accented letter is printed as "_", while "&" arrives unchanged and not as an XML entity.
    EXPECT_EQ(r.lines.first().description, " Caff_ & brioche");
    EXPECT_TRUE(r.texts.contains("Nr.T. 7"));
    EXPECT_EQ(printer.drawerOpenings(), 1) << "family 4 opens the drawer with the close";
    // The job's file goes and the job leaves the list once the driver has finished with it.
    EXPECT_TRUE(attendi([&] { return fileJob().isEmpty(); })) << "a printed job's file is deleted";
    EXPECT_TRUE(attendi([&] { return kvo->Jobs().isEmpty(); }));
    EXPECT_TRUE(prompter.domande.isEmpty());
}

TEST_F(KvoElamiTest, JobFilesKeptAsTheOptionsSay)
{
    kvo->Inizializza();
    // With this option the file of a printed job stays in the folder with the ending ".sav", where
    // the receipt test sees it deleted.
    kvo->SetOption(eoAfterPrintSaveFile, true);
    int fatti = 0;
    QObject::connect(kvo.get(), &TKvoElami::NotifyJob, [&](int, int) { ++fatti; });
    TScontrino s(stNonFiscale);
    s.SetApertura();
    s.SetRigaLibera("Prova", 0);
    s.SetChiusura();
    kvo->Stampa(s);
    ASSERT_TRUE(attendi([&] { return fatti == 1; }));
    ASSERT_EQ(fileJob().size(), 1);
    EXPECT_TRUE(fileJob().first().endsWith(".sav"));

    // A job the printer refuses: the operator gives up and the file is kept as ".err".
    kvo->StampaTesto("<ECR><CMD><SALE/></CMD></ECR>", stFiscale);
    // The count reaches 2, so a refused job raises NotifyJob as well. The prompter has no answers
    // left, which makes the single question a "No".
    ASSERT_TRUE(attendi([&] { return fatti == 2; }));
    ASSERT_EQ(prompter.domande.size(), 1);
    EXPECT_TRUE(
        prompter.domande.first().startsWith("Fiskora.OnNotifyJob: Si è verificato il "
                                            "seguente errore in Olivetti ELA-Manager: 1020"));
    EXPECT_EQ(QDir(dir.filePath("Temp")).entryList({"*.err"}, QDir::Files).size(), 1);
    EXPECT_TRUE(kvo->Jobs().isEmpty());

    // Two jobs named in the same millisecond: the second file is refused.
    const QString nome = kvo->GetNomeFileJob();
    TKvoElami::SaveToFile("a\rb", nome);
    // The lone CR becomes CR LF and the last line gets one too: "a", CR LF, "b", CR LF is 1 + 2 +
    // 1 + 2 = 6 bytes.
    EXPECT_EQ(QFile(nome).size(), 6) << "lines end with CR LF, also the last";
    EXPECT_THROW(TKvoElami::SaveToFile("x", nome), std::runtime_error);
    EXPECT_THROW(kvo->GetValueJob(999), std::runtime_error);
}

TEST_F(KvoElamiTest, PaperOutIsReportedAndTheJobGoesOn)
{
    kvo->Inizializza();
    printer.settings().paperOut = true;
    int fatti = 0;
    // Adds 1 only when the result is 0; a job that ended with an error would leave the count at 0
    // and fail the wait below.
    QObject::connect(kvo.get(), &TKvoElami::NotifyJob, [&](int, int c) { fatti += c == 0; });
    TScontrino s(stFiscale);
    s.SetApertura();
    s.SetArticolo("Acqua", 1, 1, 1, 10);
    s.SetChiusura();
    kvo->Stampa(s);
    ASSERT_TRUE(attendi([&] { return fatti == 1; }));
    // Paper out arrives as a message and not as a question, so no answer is needed for the receipt
    // to reach the journal.
    ASSERT_EQ(prompter.messaggi.size(), 1);
    EXPECT_TRUE(prompter.messaggi.first().contains("Rilevato \"Fine carta\""));
    EXPECT_EQ(printer.journal().receipts().size(), 1);
}

TEST_F(KvoElamiTest, EveryDirectCommandRunsOnThePrinter)
{
    kvo->Inizializza();
    // The text goes in with raw "&" and "<" and must show on the display in the same form, which
    // checks escaping and unescaping together.
    const QString display
        = ElamiXml::GetParametriComandoDiretto(ecMessaggioCliente, "1", "Pane & <vino>");
    const QString free = ElamiXml::GetXmlComando(ecAperturaCassetto);
    const QString dates
        = ElamiXml::GetParametriComandoDiretto(ecRapportoFiscaleDate, "01012013", "31012013", "1");
    const QString nz = ElamiXml::GetParametriComandoDiretto(ecRapportoFiscaleNZ, "1", "2");
    // The index is the command's number: nz belongs to command 2, dates to 3, display to 14 and
    // free to 15. The array has 16 slots, so ElamiComandoMax may not exceed 15, and a new command
    // needs its own slot here.
    const QString parametri[16] = {
        "", "", nz, dates, "10", "1", "<LINE>x</LINE>", "2", "", "", "", "", "", "", display, free};
    // The commands run in numeric order on one printer, so the checks after the loop see the
    // effects of the whole series. The number printed on failure tells which command was refused.
    for (int c = 0; c <= ElamiComandoMax; ++c)
        EXPECT_EQ(kvo->InviaComandoDiretto(c, parametri[c]), 0) << c;
    EXPECT_EQ(printer.display().first(), "Pane & <vino>");
    EXPECT_EQ(printer.currentFont(), 2);
    EXPECT_EQ(printer.journal().closures().size(), 1);
    EXPECT_TRUE(printer.commandLog().contains("<RESETREPORT/>"));
    EXPECT_TRUE(printer.commandLog().contains("<E_RESETREPORT/>"));
    EXPECT_TRUE(printer.lockOwner().isEmpty()) << "the lock is released after each command";
}

TEST_F(KvoElamiTest, ZReportAfterThreeDaysIsSentTwice)
{
    driver.setSendType(1);
    kvo->Inizializza();
    for (int giorni : {3, 2}) {
        printer.settings().daysFromLastClose = giorni;
        // The log keeps growing across both rounds; remembering its size lets mid() return just
        // the commands of this round.
        const auto prima = printer.commandLog().size();
        ASSERT_EQ(kvo->InviaComandoDiretto(ecRapportoFiscaleZ), 0);
        const QStringList inviati = printer.commandLog().mid(prima);
        // At 3 days the fiscal report goes out twice before a single reset report, at 2 days once.
        // The pair of values brackets the threshold that applies when the ini file sets none.
        const QStringList attesi = giorni == 3
            ? QStringList {"<GETDAYFROMLASTCLOSE/>", "<FISCALREPORT/>", "<FISCALREPORT/>",
                "<RESETREPORT/>"}
            : QStringList {"<GETDAYFROMLASTCLOSE/>", "<FISCALREPORT/>", "<RESETREPORT/>"};
        EXPECT_EQ(inviati, attesi) << giorni;
    }
    EXPECT_TRUE(kvo->ComandiInAttesa().isEmpty());
}

TEST_F(KvoElamiTest, BusyAndSilentPrinters)
{
    kvo->Inizializza();
    printer.settings().busy = true;
    // "Yes" starts another round of retries and "No" ends the second one, which is why two
    // questions are expected and the busy code comes back.
    prompter.risposte = {true, false};
    EXPECT_EQ(kvo->InviaComandoDiretto(ecAperturaCassetto), FiscalCodes::Busy);
    ASSERT_EQ(prompter.domande.size(), 2) << "asked after each round of retries";
    EXPECT_TRUE(prompter.domande.first().contains("Apertura cassetto"));
    EXPECT_TRUE(prompter.domande.first().contains("-5014"));

    // Busy is switched off first, so that what follows can only come from the silence. The short
    // time-out keeps the failing calls brief, and the used-up prompter answers "No" to further
    // questions.
    printer.settings().busy = false;
    printer.settings().silent = true;
    driver.setTimeoutMs(20);
    EXPECT_EQ(kvo->InviaComandoDiretto(ecAperturaCassetto), FiscalCodes::Timeout);
    TScontrino s(stFiscale);
    s.SetApertura();
    s.SetChiusura();
    try {
        // A direct command hands the driver's code back to its caller, whereas a job that cannot
        // be started throws.
        kvo->Stampa(s);
        FAIL() << "a silent printer must not take a job";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Fiskora.InternalStampa: Execute()"));
    }
}

namespace {

// A driver that answers from a script, to count calls and leave notifications out.
struct ScriptedDriver : FiscalDriver {
    int mode = 0;
    int locks = 0;
    int busyLocks = 0; // first lock calls answered busy
    QString days = "3";
    QList<std::pair<int, int>> answers;
    int ActivationMode() const override { return mode; }
    int SendType() const override { return 1; }
    // Remembers the mode so that ActivationMode() reports it afterwards; Deactivate() sets it back
    // to 0.
    int Activate(int m) override
    {
        mode = m;
        return 0;
    }
    void Deactivate(int) override { mode = 0; }
    int SendFileToINFolder(const QString &) override { return 0; }
    int Execute(const QString &) override { return 1; }
    void AnswerError(int job, int answer) override { answers.append({job, answer}); }
    int lockResult = FiscalCodes::Busy; // the answer of the first busyLocks calls
    // The call is counted before it is compared: with busyLocks at 3, calls 1 to 3 get lockResult
    // and the fourth gets 0.
    int LockExclusive() override { return ++locks <= busyLocks ? lockResult : 0; }
    void UnlockExclusive() override { }
    int BeginWorkSession() override { return 0; }
    void EndWorkSession() override { }
    // The days query gets the scripted number, a request containing GETINFO gets a model name and
    // other commands get empty text, all with result 0. No notification is emitted from here, so a
    // command that waits for one runs into its time limit.
    int DirectCommand(const QString &xml, QString &extra) override
    {
        extra = xml == "<GETDAYFROMLASTCLOSE/>" ? days : xml.contains("GETINFO") ? "CRF PJ" : "";
        return 0;
    }
    QString GetErrorDescription(int code) const override { return FiscalCodes::description(code); }
};

} // namespace

TEST(KvoElami, LockRetriesAndBoundedCommandWait)
{
    ScriptedDriver d;
    ScriptedPrompter p;
    TKvoElami kvo(&d);
    kvo.SetPrompter(&p);
    kvo.SetPausaRitentativoMs(1);
    // Bounds the wait for a command's notification, so that the Z report at the end of this test
    // fails quickly.
    kvo.SetTimeoutComandoMs(100);
    kvo.Inizializza();

    // The counter runs on from call to call, so it is zeroed before each measured command.
    d.locks = 0;
    d.busyLocks = 3;
    EXPECT_EQ(kvo.InviaComandoDiretto(ecAperturaCassetto), 0);
    EXPECT_EQ(d.locks, 4);
    d.locks = 0;
    d.busyLocks = 1000;
    EXPECT_EQ(kvo.InviaComandoDiretto(ecAperturaCassetto), FiscalCodes::Busy);
    // The first attempt plus 20 repeats make 21; the operator is asked only after that.
    EXPECT_EQ(d.locks, 21);
    // A total of one also shows that the earlier command, which got the lock at its fourth
    // attempt, asked nothing.
    EXPECT_EQ(p.domande.size(), 1);
    // A printer that did not answer within the driver's time-out is not asked 20 times
    // more (each call waits that long): the operator is asked at once.
    d.locks = 0;
    d.lockResult = FiscalCodes::Timeout;
    EXPECT_EQ(kvo.InviaComandoDiretto(ecAperturaCassetto), FiscalCodes::Timeout);
    EXPECT_EQ(d.locks, 1);
    EXPECT_EQ(p.domande.size(), 2);
    d.lockResult = FiscalCodes::Busy;

    // The Z report waits for its notification, which never comes: a clear error in time.
    d.busyLocks = 0;
    try {
        kvo.InviaComandoDiretto(ecRapportoFiscaleZ);
        FAIL() << "the wait must end";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).contains("nessuna risposta al comando Rapporto fiscale Z"));
    }
    // The command leaves the waiting list even though the wait ended with an exception.
    EXPECT_TRUE(kvo.ComandiInAttesa().isEmpty());
}

TEST(KvoElami, ErrorNotificationsAskTheOperator)
{
    ScriptedDriver d;
    ScriptedPrompter p;
    TKvoElami kvo(&d);
    kvo.SetPrompter(&p);
    kvo.Inizializza();
    p.risposte = {false};
    emit d.OnNotifyError(5, 1010); // first 1010: asked, "No" stops
    emit d.OnNotifyError(5, 1010); // second in a row: goes on
    emit d.OnNotifyError(5, 1998); // goes on
    emit d.OnNotifyJob(5, 0); // resets the memory of the last error
    emit d.OnNotifyError(6, 1010); // asked again
    EXPECT_EQ(p.domande.size(), 2);
    // The second number is the answer given to the driver, 0 to stop and 1 to go on. The two
    // middle errors are answered without a question; the last is asked again and gets 0 because
    // the prompter's only answer was used by the first.
    const QList<std::pair<int, int>> attese {{5, 0}, {5, 1}, {5, 1}, {6, 0}};
    EXPECT_EQ(d.answers, attese);
}

TEST(KvoElami, SettingsSectionsAndDefaults)
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    const QString ini = QDir(dir.path()).filePath("Cuvodesk.ini");
    {
        // The inner scope closes the file, so its text is written out before Inizializza() reads
        // it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[KvoElamiOptions]\neoAfterPrintSaveFile=1\neoOnNotifyJobManager=0\n"
                "eoDayFromLastFiscalClose=5\n[KvoElami CRF Info]\nFontCorrente=3\nModo=1\n"
                "[CRF Intestazione]\n1=Bar Sport|0|2|1\n");
    }
    ScriptedDriver d;
    TKvoElami kvo(&d);
    EXPECT_EQ(kvo.CartellaJob(), dir.path() + "/") << "no Temp or Tmp: the program's folder";
    // The defaults are the opposite of what the ini file says for both options, so the checks
    // after Inizializza() cannot pass on defaults alone.
    EXPECT_TRUE(kvo.HasOption(eoOnNotifyJobManager));
    EXPECT_FALSE(kvo.HasOption(eoAfterPrintSaveFile));
    kvo.setObjectName("KvoElami");
    kvo.SetIniFileName(ini);
    kvo.Inizializza();
    EXPECT_TRUE(kvo.HasOption(eoAfterPrintSaveFile));
    EXPECT_FALSE(kvo.HasOption(eoOnNotifyJobManager));
    // The option's value doubles as the number of days: 5 means switched on with a threshold of 5.
    // Saving it as a mere 1 would change the threshold on the next start.
    EXPECT_TRUE(kvo.HasOption(eoDayFromLastFiscalClose));
    EXPECT_EQ(kvo.GiorniUltimaChiusura(), 5);
    EXPECT_EQ(kvo.FontConfigurato(), 3);
    EXPECT_TRUE(kvo.Modo());
    EXPECT_EQ(kvo.Intestazione(), QStringList {"1=Bar Sport|0|2|1"});
    EXPECT_EQ(kvo.GetTipoStampante(), 1);
    EXPECT_FALSE(kvo.IsModoEsteso()) << "family 1 has no extended protocol";

    // Saved and read again, the threshold stays what it was.
    kvo.SaveToIniFile();
    // The first object is finalized before a second one is initialized on the same driver.
    kvo.Finalizza();
    TKvoElami again(&d);
    again.setObjectName("KvoElami");
    again.SetIniFileName(ini);
    again.Inizializza();
    EXPECT_EQ(again.GiorniUltimaChiusura(), 5);
    EXPECT_TRUE(again.HasOption(eoAfterPrintSaveFile));
}
