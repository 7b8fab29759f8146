#include "OrderTestDb.h"
#include "PseudoTerminal.h"
#include "ReceiptSettings.h"
#include "SerialPort.h"
#include "TDmScontrinoFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FixedReceiptSettings : ReceiptSettings {
    int driver = 5;
    QString pathFile;
    QString com = QStringLiteral("1");
    QString device;
    int intFile = 0;
    int secondiAttesa = 0;
    QString estOk = QStringLiteral("ok"), estErr = QStringLiteral("err");
    bool salvaCopia = false;
    int DriverCassa() const override { return driver; }
    QString PathFile() const override { return pathFile; }
    QString IdentificativoScontrino() const override { return QStringLiteral("SC"); }
    QString EstensioneFileScontrino() const override { return QStringLiteral("txt"); }
    QString COM() const override { return com; }
    int BitPerSecondo() const override { return 19200; }
    QString Parita() const override { return QStringLiteral("N"); }
    int BitDiDati() const override { return 8; }
    int BitDiStop() const override { return 1; }
    int IntFile() const override { return intFile; }
    int TimeOut() const override { return 5000; }
    QString PathPrgStampa() const override { return {}; }
    QString ParametriStampa() const override { return {}; }
    QString NameDriverCassaMed() const override { return {}; }
    int SecondiAttesaStampa() const override { return secondiAttesa; }
    int IntervalloMinimoStampa() const override { return 0; }
    QString EstensioneFileOk() const override { return estOk; }
    QString EstensioneFileErr() const override { return estErr; }
    bool StampaNrTavolo() const override { return false; }
    bool StampaProgressivo() const override { return false; }
    bool SalvaCopia() const override { return salvaCopia; }
    int ArticoloBuono() const override { return 0; }
    bool ForzaTavolo() const override { return false; }
    bool GestionePunti() const override { return false; }
    bool DebugScrivi() const override { return false; }
    QString DispositivoCom(int) const override { return device; }
};

struct ScriptedReceiptUi : ReceiptUi {
    QStringList messages;
    int ShowMessage(int kind, const QString &text) override
    {
        messages << QString::number(kind) + QLatin1Char(':') + text;
        return 1;
    }
    bool StartProgram(const QString &, const QStringList &, bool) override { return true; }
    bool IsWindowOpen(const QString &) override { return false; }
};

// A register that never takes a byte.
struct DeadPort : SerialPort {
    SerialSettings s;
    bool aperta = false;
    int tentativi = 0;
    void setSettings(const SerialSettings &v) override { s = v; }
    SerialSettings settings() const override { return s; }
    bool open() override { return aperta = true; }
    void close() override { aperta = false; }
    bool isOpen() const override { return aperta; }
    bool write(const QByteArray &) override
    {
        ++tentativi;
        return false;
    }
    QString errorString() const override { return QStringLiteral("time-out"); }
};

template<typename F> bool attendi(F condizione, int ms = 5000)
{
    QDeadlineTimer limite(ms);
    while (!condizione() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condizione();
}

class ScontrinoFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        settings.pathFile = out.path();
        // Sale 12: 2 x 3.50 "Pizza" (article 1), paid 10.00 in cash.
        vendita(12, 3.5, 10);
        module = std::make_unique<TDmScontrinoFile>(db.cuvo(), db.dm(), settings, ui);
        module->Adesso = [] { return QDateTime(QDate(2026, 3, 5), QTime(20, 15, 7)); };
    }
    void TearDown() override
    {
        module.reset();
        QLocale::setDefault(m_saved);
    }
    void vendita(int numero, double prezzo, double contanti)
    {
        db.insert(db.cuvo(), QStringLiteral("Venditat"),
            {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", 4},
                {"IMPORTONETTO", prezzo * 2}, {"IMPCONTANTI", contanti}, {"TIPODOCUMENTO", "SC"}});
        db.insert(db.cuvo(), QStringLiteral("Venditad"),
            {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 1},
                {"DESCRIZIONE", "Pizza"}, {"PREZZOUNITARIO", prezzo}, {"QTAORDINATA", 2}});
    }
    static QByteArray leggi(const QString &nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }
    QStringList file(const QString &sub = {}) const
    {
        return QDir(out.path() + sub).entryList(QDir::Files, QDir::Name);
    }

    OrderTestDb db;
    QTemporaryDir out;
    FixedReceiptSettings settings;
    ScriptedReceiptUi ui;
    std::unique_ptr<TDmScontrinoFile> module;

private:
    QLocale m_saved;
};

} // namespace

TEST_F(ScontrinoFileTest, DriverFiveCopiesTheFileOutOfTemp)
{
    module->ScriviFileScontrino(12);
    EXPECT_EQ(file(), QStringList {"20260305201507.1"});
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
    EXPECT_EQ(leggi(out.filePath("20260305201507.1")),
        QByteArray("VEND:Pizza:3,50:2\r\nPAGA:10,00:CONTANTI\r\n"));
}

TEST_F(ScontrinoFileTest, MissingSaleWritesNothing)
{
    module->ScriviFileScontrino(99);
    EXPECT_TRUE(file().isEmpty());
}

TEST_F(ScontrinoFileTest, TwoReceiptsInOneSecondKeepBothFiles)
{
    vendita(13, 1.5, 3);
    settings.salvaCopia = true;
    module->ScriviFileScontrino(12);
    module->ScriviFileScontrino(13);
    EXPECT_EQ(file(), (QStringList {"20260305201507.1", "20260305201508.1"}));
    EXPECT_EQ(
        file(QStringLiteral("/Temp")), (QStringList {"20260305201507.1", "20260305201508.1"}));
    EXPECT_EQ(
        leggi(out.filePath("20260305201508.1")), QByteArray("VEND:Pizza:1,50:2\r\nPAGA:\r\n"));
}

TEST_F(ScontrinoFileTest, FixedNameKeepsThePreviousFileAsTx)
{
    settings.driver = 3;
    settings.pathFile = out.filePath("scontrino.txt");
    module->ScriviFileScontrino(12);
    module->ScriviFileScontrino(12);
    EXPECT_EQ(file(), (QStringList {"scontrino.txt", "scontrino.~tx"}));
    EXPECT_EQ(leggi(out.filePath("scontrino.txt")),
        QByteArray("DESC:Pizza\r\nVEND:3,50:5:2\r\nCONT:10,00:0\r\n"));
}

TEST_F(ScontrinoFileTest, SaleWithoutPricedLinesIsNotHandedOver)
{
    vendita(14, 0, 0);
    settings.driver = 4;
    module->ScriviFileScontrino(14);
    EXPECT_TRUE(file().isEmpty());
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
}

TEST_F(ScontrinoFileTest, DrawerFile)
{
    settings.driver = 7;
    module->ApriCassettoFile();
    EXPECT_EQ(leggi(out.filePath("20260305201507.1")), QByteArray("APCAS:\r\n"));
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
    settings.driver = 3;
    settings.pathFile = out.filePath("cassetto.txt");
    module->ApriCassettoFile();
    EXPECT_EQ(leggi(out.filePath("cassetto.txt")), QByteArray("APCAS:\r\n"));
}

TEST_F(ScontrinoFileTest, DriverSixSendsTheLinesToTheRegister)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    settings.driver = 6;
    settings.device = pty.slavePath();
    settings.intFile = 1;
    module->ScriviFileScontrino(12);
    const QByteArray atteso("\"Pizza\"2*350H5R1000H1T"); // article 1 is of department 5
    EXPECT_EQ(pty.readUntil(atteso.size()), atteso);
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ScontrinoFileTest, RegisterThatNeverAnswersEndsTheSending)
{
    settings.driver = 6;
    auto *porta = new DeadPort;
    module->CreaPorta = [porta] { return std::unique_ptr<SerialPort>(porta); };
    EXPECT_NO_THROW(module->ScriviFileScontrino(12));
    EXPECT_EQ(porta->tentativi, 1);
}

TEST_F(ScontrinoFileTest, DriverOneWaitsForTheAnswer)
{
    settings.driver = 1;
    settings.pathFile = out.filePath("scontrino.txt");
    settings.secondiAttesa = 5;
    int ristampe = 0;
    module->RistampaScontrino = [&] { ++ristampe; };

    module->ScriviFileScontrino(12);
    ASSERT_TRUE(module->AttesaRisposta());
    QFile ok(out.filePath("scontrino.ok"));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.close();
    EXPECT_TRUE(attendi([&] { return !module->AttesaRisposta(); }));
    EXPECT_FALSE(module->AttesaScaduta());
    EXPECT_EQ(ristampe, 0);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A cancelled receipt is printed again.
    module->ScriviFileScontrino(12);
    QFile err(out.filePath("scontrino.err"));
    ASSERT_TRUE(err.open(QIODevice::WriteOnly));
    err.close();
    EXPECT_TRUE(attendi([&] { return ristampe == 1; }));
    EXPECT_TRUE(ui.messages.last().contains(QStringLiteral("Scontrino annullato")));

    // No answer at all: the wait expires and the receipt is printed again.
    settings.secondiAttesa = 1;
    module->ScriviFileScontrino(12);
    EXPECT_TRUE(attendi([&] { return ristampe == 2; }));
    EXPECT_TRUE(module->AttesaScaduta());
    EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral(
        "1:ATTENZIONE!!! Verificare il settaggio e collegamento del registratore di cassa")));
}
