/*
 * Checks how a stored sale becomes commands for a cash register, driver by driver. With drivers 5
 * and 7 pathFile is a folder and the file takes its name from the clock; with 1 and 3 it is the
 * file itself; driver 6 sends the lines to a port instead. Driver 1 then waits for an answer file,
 * and driver 0 serves to test the pause between two receipts. SetUp stores sale 12 and fixes the
 * clock, so that names and contents can be compared exactly.
 */
#include "ClickProbe.h"
#include "ItalianLocale.h"
#include "OrderTestDb.h"
#include "PseudoTerminal.h"
#include "ReceiptSettings.h"
#include "ReceiptTestSupport.h"
#include "SerialPort.h"
#include "TDmScontrinoFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ScontrinoFileTest : public ReceiptModuleTest {
protected:
    void SetUp() override
    {
        ReceiptModuleTest::SetUp();
        settings.pathFile = out.path();
        // Sale 12: 2 x 3.50 "Pizza" (article 1), paid 10.00 in cash.
        vendita(12, 3.5, 10);
        makeModule().Adesso = [] { return QDateTime(QDate(2026, 3, 5), QTime(20, 15, 7)); };
    }
    void vendita(int numero, double prezzo, double contanti)
    {
        insertPizzaSale(db, numero, "SC", 2, prezzo, contanti);
    }
    static QByteArray leggi(const QString &nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }
    // sub is added to the path as it is, so it needs its own leading slash. A missing folder lists
    // as empty, like one without files.
    QStringList file(const QString &sub = {}) const
    {
        return QDir(out.path() + sub).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir out;
};

} // namespace

TEST_F(ScontrinoFileTest, DriverFiveCopiesTheFileOutOfTemp)
{
    module->ScriviFileScontrino(12);
    EXPECT_EQ(file(), QStringList {"20260305201507.1"});
    // Temp holds the file only while it is being made; a copy stays there when salvaCopia is on.
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
    EXPECT_EQ(leggi(out.filePath("20260305201507.1")),
        QByteArray("VEND:Pizza:3,50:2\r\nPAGA:10,00:CONTANTI\r\n"));
}

// The register program reads the command file in Windows-1252: one byte a letter, a
// quantity with at most the fiscal printer's decimals.
TEST_F(ScontrinoFileTest, TheCommandFileIsInTheRegistersCodePage)
{
    struct Caso {
        const char *descrizione; // UTF-8
        double qta;
        QByteArray attesa;
    };
    // 1/6 is rounded to three decimals, 0,167, while 2 and 1.5 get no trailing zeros. The last
    // text is split before its e, a hex digit that would join \xe9.
    const Caso casi[] = {
        {"Caffè", 2, "VEND:Caff\xe8:3,50:2\r\nPAGA:10,00:CONTANTI\r\n"},
        {"Menù", 1.0 / 6, "VEND:Men\xf9:3,50:0,167\r\nPAGA:10,00:CONTANTI\r\n"},
        {"Crème brûlée", 1.5,
            "VEND:Cr\xe8me br\xfbl\xe9"
            "e:3,50:1,5\r\nPAGA:10,00:CONTANTI\r\n"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        db.cuvo().exec(
            QStringLiteral(
                "UPDATE Venditad SET DESCRIZIONE = :D, QTAORDINATA = :Q WHERE PROGRESSIVO "
                "= 12"),
            {{QStringLiteral("D"), QString::fromUtf8(c.descrizione)},
                {QStringLiteral("Q"), c.qta}});
        // The clock does not move, so a file left from the case before would push the new one to
        // the next second and two files would be found.
        for (const QString &f : file())
            QFile::remove(out.filePath(f));
        module->ScriviFileScontrino(12);
        ASSERT_EQ(file().size(), 1);
        EXPECT_EQ(leggi(out.filePath(file().first())), c.attesa);
    }
}

TEST_F(ScontrinoFileTest, MissingSaleWritesNothing)
{
    module->ScriviFileScontrino(99);
    EXPECT_TRUE(file().isEmpty());
}

TEST_F(ScontrinoFileTest, TwoReceiptsInOneSecondKeepBothFiles)
{
    // 2 x 1.50 is 3.00, paid exactly, and the payment line comes out without an amount; sale 12
    // pays 10.00 for 7.00 and has one.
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
    // The second call moves the first file to the ~tx name before the new one takes its place.
    module->ScriviFileScontrino(12);
    EXPECT_EQ(file(), (QStringList {"scontrino.txt", "scontrino.~tx"}));
    EXPECT_EQ(leggi(out.filePath("scontrino.txt")),
        QByteArray("DESC:Pizza\r\nVEND:3,50:5:2\r\nCONT:10,00:0\r\n"));
}

TEST_F(ScontrinoFileTest, SaleWithoutPricedLinesIsNotHandedOver)
{
    // A price of zero leaves no line to sell, so the file is neither handed over nor left in Temp.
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
    // Amounts are in cents without a comma: 350H is 3.50 and 1000H the 10.00 paid.
    const QByteArray atteso("\"Pizza\"2*350H5R1000H1T"); // article 1 is of department 5
    EXPECT_EQ(pty.readUntil(atteso.size()), atteso);
    EXPECT_TRUE(file(QStringLiteral("/Temp")).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ScontrinoFileTest, RegisterThatNeverAnswersEndsTheSending)
{
    settings.driver = 6;
    auto *porta = new DeadPort;
    // The port is owned by whoever calls the factory, so a second call would give it two owners;
    // porta is kept only to read the count.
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
    // The call returns with the wait still open. The answer is a file with the base name of the
    // command file and the extension ok or err.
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
    // Tells an expired wait from a receipt cancelled by the err file, which also ends in a
    // reprint.
    EXPECT_TRUE(module->AttesaScaduta());
    EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral(
        "1:ATTENZIONE!!! Verificare il settaggio e collegamento del registratore di cassa")));
}

// The register's minimum interval between two receipts is counted by its timer while
// the screen stays painted; a touch made meanwhile does nothing until the wait ends.
TEST_F(ScontrinoFileTest, ATouchDuringTheMinimumIntervalComesAfterIt)
{
    settings.driver = 0;
    settings.intervalloMinimo = 1;
    module->RiavviaIntervalloMinimo();
    ClickProbe probe(10);
    QElapsedTimer clock;
    clock.start();
    module->AttendiIntervalloMinimo();
    // The bounds leave room around the 1000 ms, as timers and a loaded machine are not exact.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_TRUE(probe.fired());
    EXPECT_EQ(probe.clicks(), 0);
    // The touch was held back, not lost: it counts once it is let through.
    probe.deliver();
    EXPECT_EQ(probe.clicks(), 1);
    // Once the interval has passed the next receipt goes at once.
    clock.restart();
    module->AttendiIntervalloMinimo();
    EXPECT_LT(clock.elapsed(), 500);
}
