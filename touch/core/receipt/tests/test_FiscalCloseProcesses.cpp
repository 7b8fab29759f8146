// A fiscal receipt between the till and the fiscal printer as two processes: the
// simulated printer (fiscalsim) stopped or killed at the close and brought back, the
// till killed at every moment of the close and started again. Whatever happens, each
// registered sale ends on the printer's roll once and is stored as printed, and none is
// stored as printed before its receipt is on the roll.
#include "FiscalJobFileDriver.h"
#include "FiscalJournal.h"
#include "FixedRegistrationSettings.h"
#include "HelperProcess.h"
#include "ProgramFolder.h"
#include "ReceiptTestSupport.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmRegistraVendita.h"
#include "TDmScontriniSospesi.h"
#include "TDmScontrinoFile.h"
#include "TDmStampaDocumento.h"
#include "TableTestDb.h"
#include "TestBillStore.h"
#include "TfmScontrino.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct ReceiptWithNumber : FixedReceiptSettings {
    bool StampaProgressivo() const override { return true; }
};

struct NoDocumentPrinters : SaleDocumentOutput {
    bool DocumentPrinterConfigured() const override { return false; }
    bool BillPrinterConfigured() const override { return false; }
    void PrintSerialDocument(int, bool, const QString &, double) override { }
    void PrintPageReceipt(const QString &, int, const QString &) override { }
    void PrintA4Invoice(int) override { }
    void OpenDrawerDocPrinter() override { }
    bool Printing() const override { return false; }
    void ShowTotals(const QString &, const QString &) override { }
};

// Till 1 of the tests as the touch program wires it for receipt driver 8, in a helper
// process: arguments dbengine.ini, private folder, the till's program folder, the
// printer's folder and the driver's time-out (ms).
struct Till {
    explicit Till(const QStringList &a)
        : station(a.at(0), a.at(1), 1)
        , sondeo(&station.station->prova(), false)
        , reg(station.dm, station.lookup, station.store, sondeo, regSettings, station.ui)
        , file(station.station->cuvo(), station.dm, settings, receiptUi)
        , doc(file, output)
        , driver(a.at(3))
    {
        ProgramFolder::setPath(a.at(2));
        regSettings.gestioneSale = false;
        regSettings.driverCassa = 8;
        settings.driver = 8;
        settings.cassa = 1;
        driver.setTimeoutMs(a.at(4).toInt());
        fm = std::make_unique<TfmScontrino>(&driver, QDir(a.at(2)).filePath("Cuvodesk.ini"));
        doc.PausaDopoDocumentoMs = 0;
        doc.SetIntervalloRichiestaMs(200);
        doc.SetFiscalWindow(fm.get());
        sospesi
            = std::make_unique<TDmScontriniSospesi>(station.station->cuvo(), 1, fm->CartellaJob());
        sospesi->Carica();
        doc.SetScontriniSospesi(sospesi.get());
        reg.StampaDocumento = [this](int n, const QString &tipo, bool preConto, long double resto,
                                  const QString &conto) {
            TestSupport::say("REGISTRATA " + QByteArray::number(n));
            doc.StampaDocumento(n, tipo, preConto, double(resto), conto);
            TestSupport::say("INVIATO " + QByteArray::number(n));
        };
    }
    ~Till() { doc.SetScontriniSospesi(nullptr); }

    // A counter sale of one pizza closed with "Stampa e chiudi" as a fiscal receipt.
    int chiudi()
    {
        TDmTouchTables &dm = station.dm;
        dm.SvuotaComanda();
        int course = 0;
        addOrderElement(dm, course, QStringLiteral("1"), 1, 1, 6);
        TFieldsVenditat bill = ricevutaDi(6);
        bill.TIPODOCUMENTO = QStringLiteral("SC");
        const qsizetype prima = station.ui.messages.size();
        reg.ChiusuraOperazioneNorm(true, false, 0, bill, 0, QString());
        for (qsizetype i = prima; i < station.ui.messages.size(); ++i)
            TestSupport::say("MSG " + station.ui.messages.at(i).simplified().toUtf8());
        return bill.PROGRESSIVO;
    }
    // Waits, the program running, until no receipt waits for the printer.
    bool attendiStampati(int ms = 60000)
    {
        return TestSupport::waitFor([this] { return sospesi->IsEmpty(); }, ms);
    }

    JoinedTableStation station;
    FixedRegistrationSettings regSettings;
    TestBillStore sondeo;
    TDmRegistraVendita reg;
    ReceiptWithNumber settings;
    ScriptedReceiptUi receiptUi;
    TDmScontrinoFile file;
    NoDocumentPrinters output;
    TDmStampaDocumento doc;
    FiscalJobFileDriver driver;
    std::unique_ptr<TfmScontrino> fm;
    std::unique_ptr<TDmScontriniSospesi> sospesi;
};

} // namespace

// The till closing COUNT sales ("READY", then a line on stdin to start): each close says
// "REGISTRATA n" once the sale is committed, "INVIATO n" once its job is with the
// printer, "MSG text" for what the cashier reads, and "STAMPATO n" once the printer
// confirmed it.
POS_HELPER_ROLE(chiudi_scontrini)
{
    return TestSupport::runGuarded([&] {
        Till till(arguments);
        const int count = arguments.at(5).toInt();
        TestSupport::say("READY");
        std::string go;
        std::getline(std::cin, go);
        for (int i = 0; i < count; ++i) {
            const int numero = till.chiudi();
            if (!till.attendiStampati())
                return 2;
            TestSupport::say("STAMPATO " + QByteArray::number(numero));
        }
        return 0;
    });
}

// The till started again: "FATTO" once the receipts left waiting are printed.
POS_HELPER_ROLE(riprendi_scontrini)
{
    return TestSupport::runGuarded([&] {
        Till till(arguments);
        till.doc.StampaSospesi();
        if (!till.attendiStampati())
            return 2;
        TestSupport::say("FATTO");
        return 0;
    });
}

namespace {

class FiscalCloseProcessesTest : public TwoStationsTest {
protected:
    void SetUpStation(Database &cuvo) override
    {
        cuvo.exec(QStringLiteral("INSERT INTO Cliente (ID) VALUES (1)"));
        cuvo.exec(QStringLiteral(
            "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD) VALUES (1, 'Pizza', 6)"));
        cuvo.exec(QStringLiteral(
            "INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, NR_OPNONSTAMPATE) VALUES (1, 0, 0)"));
        m_cassa = m_station->filePath(QStringLiteral("cassa1"));
        m_crf = m_station->filePath(QStringLiteral("ElaManager"));
        ASSERT_TRUE(QDir().mkpath(QDir(m_cassa).filePath("Temp")));
        startPrinter();
    }
    void TearDown() override
    {
        stopPrinter();
        TwoStationsTest::TearDown();
    }

    void startPrinter()
    {
        m_printer = std::make_unique<QProcess>();
        m_printer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_printer->start(QStringLiteral(FISCALSIM_EXE), {m_crf});
        ASSERT_TRUE(m_printer->waitForReadyRead(30000));
        ASSERT_TRUE(m_printer->readLine().startsWith("fiscalsim: in ascolto"));
    }
    void stopPrinter()
    {
        if (!m_printer)
            return;
        ::kill(pid_t(m_printer->processId()), SIGCONT);
        m_printer->kill();
        m_printer->waitForFinished(10000);
        m_printer.reset();
    }
    void signalPrinter(int sig) { ::kill(pid_t(m_printer->processId()), sig); }

    // The till in a role, ready to start; timeoutMs: the driver's wait for an answer.
    TestSupport::HelperProcess *till(const QString &role, int timeoutMs, int count = 0)
    {
        TestSupport::HelperProcess *p = startStation(
            role, 1, {m_cassa, m_crf, QString::number(timeoutMs), QString::number(count)});
        return p;
    }

    QList<FiscalJournalReceipt> roll()
    {
        FiscalJournal journal(QDir(m_crf).filePath("journal.json"));
        journal.load();
        return journal.receipts();
    }
    // The roll's receipts of sale numero ("Progr. n" printed on it).
    int onTheRoll(const QList<FiscalJournalReceipt> &receipts, int numero)
    {
        int n = 0;
        const QString progr = QStringLiteral("Progr. %1").arg(numero);
        for (const FiscalJournalReceipt &r : receipts) {
            for (const QString &t : r.texts)
                n += r.fiscal && t == progr;
        }
        return n;
    }
    // The sale's DOCUMENTOSTAMPATO.
    QString stampato(int numero)
    {
        return SqlHelpers::primo(m_station->cuvo(),
            QStringLiteral("SELECT DOCUMENTOSTAMPATO FROM Venditat WHERE PROGRESSIVO = :P "
                           "AND FRAZIONAMENTO = 1"),
            {{QStringLiteral("P"), numero}})
            .toString();
    }
    // Every fiscal receipt registered is on the roll once and stored as printed; the
    // roll holds no other receipt.
    void everySaleOnTheRollOnce(const char *round)
    {
        const QList<FiscalJournalReceipt> receipts = roll();
        QSqlQuery q = m_station->cuvo().exec(QStringLiteral(
            "SELECT PROGRESSIVO, DOCUMENTOSTAMPATO FROM Venditat WHERE TIPODOCUMENTO = 'SC'"));
        int sales = 0;
        while (q.next()) {
            const int numero = q.value(QStringLiteral("PROGRESSIVO")).toInt();
            EXPECT_EQ(onTheRoll(receipts, numero), 1) << round << " sale " << numero;
            EXPECT_EQ(q.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString(), "S")
                << round << " sale " << numero;
            ++sales;
        }
        int fiscal = 0;
        for (const FiscalJournalReceipt &r : receipts)
            fiscal += r.fiscal;
        EXPECT_EQ(fiscal, sales) << round;
    }

    QString m_cassa;
    QString m_crf;
    std::unique_ptr<QProcess> m_printer;
};

} // namespace

// The printer stopped at "Stampa e chiudi": the sale is registered not printed and the
// cashier reads what to check; the job file waits in the printer's folder. Once the
// printer goes on the till hands the same job over again and it prints once. The same
// with the printer killed and started again while its job waited in the folder.
TEST_P(FiscalCloseProcessesTest, APrinterStoppedAtTheCloseAndBroughtBackPrintsTheReceiptOnce)
{
    if (!ready())
        return;
    for (const bool riavviata : {false, true}) {
        const char *round = riavviata ? "killed" : "stopped";
        TestSupport::HelperProcess *p = till(QStringLiteral("chiudi_scontrini"), 1500, 1);
        ASSERT_EQ(p->readLine().trimmed(), "READY") << p->readAll().constData();
        signalPrinter(SIGSTOP);
        p->writeLine("go");
        const QByteArray registrata = p->waitForLine("REGISTRATA ");
        ASSERT_FALSE(registrata.isEmpty()) << round;
        const int numero = registrata.mid(11).trimmed().toInt();
        const QByteArray msg = p->waitForLine("MSG ");
        EXPECT_TRUE(msg.startsWith(
            QStringLiteral("MSG 1:Lo scontrino fiscale della vendita nr. %1 non è stato stampato.")
                .arg(numero)
                .toUtf8()))
            << msg.constData();
        EXPECT_TRUE(msg.contains("Verificare che la stampante fiscale sia accesa"))
            << msg.constData();
        EXPECT_EQ(stampato(numero), "N") << round;
        EXPECT_EQ(onTheRoll(roll(), numero), 0) << round;
        EXPECT_EQ(
            QDir(QDir(m_crf).filePath("IN")).entryList({QStringLiteral("Scontrino *.xml")}).size(),
            1)
            << round << ": the job waits in the printer's folder";
        if (riavviata) {
            stopPrinter();
            startPrinter();
        } else {
            signalPrinter(SIGCONT);
        }
        EXPECT_EQ(
            p->waitForLine("STAMPATO ", 60000).trimmed(), "STAMPATO " + QByteArray::number(numero))
            << round;
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().constData();
        // Some time more for a second print that must not come.
        QThread::msleep(500);
        everySaleOnTheRollOnce(round);
        EXPECT_TRUE(QDir(QDir(m_crf).filePath("IN"))
                        .entryList({QStringLiteral("Scontrino *.xml")})
                        .isEmpty())
            << round;
    }
}

// The till killed at each moment of the close: once the sale is committed, before and
// after its job reached the printer, after the printer printed it but before the till
// heard so, and at random moments. Started again, the till prints what was left once.
TEST_P(FiscalCloseProcessesTest, ATillKilledAtAnyMomentOfTheClosePrintsEachReceiptOnce)
{
    if (!ready())
        return;
    enum Kill { AtRegistered, StoppedAtRegistered, AtSent, AfterPrinted, Random };
    const struct {
        Kill kill;
        const char *name;
    } rounds[] = {{AtRegistered, "at registered"}, {StoppedAtRegistered, "stopped at registered"},
        {AtSent, "at sent"}, {AfterPrinted, "after printed"}, {Random, "random 1"},
        {Random, "random 2"}, {Random, "random 3"}, {Random, "random 4"}};
    for (const auto &r : rounds) {
        TestSupport::HelperProcess *p = till(QStringLiteral("chiudi_scontrini"), 10000, 1);
        ASSERT_EQ(p->readLine().trimmed(), "READY") << p->readAll().constData();
        const qsizetype printed = roll().size();
        p->writeLine("go");
        const pid_t pid = pid_t(p->process().processId());
        switch (r.kill) {
        case AtRegistered:
            EXPECT_FALSE(p->waitForLine("REGISTRATA ").isEmpty()) << r.name;
            break;
        case StoppedAtRegistered:
            EXPECT_FALSE(p->waitForLine("REGISTRATA ").isEmpty()) << r.name;
            ::kill(pid, SIGSTOP);
            break;
        case AtSent:
            EXPECT_FALSE(p->waitForLine("INVIATO ").isEmpty()) << r.name;
            break;
        case AfterPrinted:
            EXPECT_FALSE(p->waitForLine("INVIATO ").isEmpty()) << r.name;
            ::kill(pid, SIGSTOP);
            EXPECT_TRUE(TestSupport::waitFor([&] { return roll().size() > printed; })) << r.name;
            break;
        case Random:
            QThread::msleep(QRandomGenerator::global()->bounded(1500));
            break;
        }
        p->kill();
        p->waitForExit();
        TestSupport::HelperProcess *again = till(QStringLiteral("riprendi_scontrini"), 10000);
        EXPECT_EQ(again->waitForLine("FATTO", 60000).trimmed(), "FATTO")
            << r.name << again->readAll().constData();
        EXPECT_EQ(again->exitCode(), 0) << r.name;
        everySaleOnTheRollOnce(r.name);
    }
    EXPECT_GE(SqlHelpers::primo(m_station->cuvo(),
                  QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE TIPODOCUMENTO = 'SC'"))
                  .toInt(),
        4);
}

POS_INSTANTIATE_ON_ENGINES(FiscalCloseProcessesTest);
