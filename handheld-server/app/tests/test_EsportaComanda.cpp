/*
 * Checks what an order text turns into: the order file, the test bill file, the summary slip and
 * the sector tickets. An order is a row of tokens split by "|": the first names the file, the
 * second is the waiter or bill number, and then come the table and the articles with their
 * variants and messages. The files are compared byte for byte, so padding, decimal comma and line
 * ends are all part of what is checked.
 */
#include "ImportFixture.h"
#include "TSlipPrinter.h"
#include "TestSupport.h"
#include "TfmStampaSettore.h"

#include <QDir>
#include <QFile>
#include <QLocale>

// Runs each test under the Italian locale. The default locale belongs to the whole process, so the
// previous one is kept and put back for the tests that follow.
class EsportaComanda : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        ImportFixture::TearDown();
    }
    QString cartella() const { return file(QStringLiteral("nuvex/ordini/")); }
    QByteArray ordine(const QString &nome) { return TestSupport::readFile(cartella() + nome); }

    QLocale m_locale;
};

TEST_P(EsportaComanda, TheOrderFileOfAnOrderByteForByte)
{
    // The quantity is padded to three digits, so A012+2 gives A012+002, and the price stays that
    // of one piece: 12,50, not 25,00.
    dm->EsportaComanda(QStringLiteral("x|007|T5|A012+2|V3|M40|"), false);
    // Article 12: standard price 12.50, sector 2 mapped to 3 in room 1, group 7,
    // and its message 40 from ArtMess (the row with message 0 is left out).
    EXPECT_EQ(ordine("x.CMD"),
        QByteArray("007\r\n"
                   "T005\r\n"
                   "A012+002;+000000012,50;03;0007\r\n"
                   "M040\r\n"
                   "V3;+000000001,00\r\n"
                   "M40\r\n"));
    // Written in TEMP and moved: nothing is left there.
    EXPECT_TRUE(QDir(cartella() + QStringLiteral("TEMP")).isEmpty());

    // A table without a display form keeps its token; a second print sector
    // without a room mapping gives sector 00.
    dm->EsportaComanda(QStringLiteral("y|007|T9|A013|I|"), false);
    // An article without "+" counts as one piece, hence A013+001.
    EXPECT_EQ(ordine("y.CMD"),
        QByteArray("007\r\nT9\r\nA013+001;+000000004,00;00;0000\r\nM041\r\nI000\r\n"));
}

TEST_P(EsportaComanda, TheOrderFileKeepsTheDecimalCommaUnderTheCLocale)
{
    // A machine without Italian regional settings (LANG=C.UTF-8).
    QLocale::setDefault(QLocale::c());
    // The comma must come from the export itself, since the default locale now writes a point.
    dm->EsportaComanda(QStringLiteral("c|007|T5|A012+2|V3|"), false);
    EXPECT_EQ(ordine("c.CMD"),
        QByteArray("007\r\n"
                   "T005\r\n"
                   "A012+002;+000000012,50;03;0007\r\n"
                   "M040\r\n"
                   "V3;+000000001,00\r\n"));
}

TEST_P(EsportaComanda, HalfPortionsShareAGroupAndForcedSectors)
{
    // Two halves make group 101; the next half starts group 102.
    dm->EsportaComanda(QStringLiteral("h|007|T8|A012|V4|A015|V4|A012|V4|A014+12|"), false);
    // A V4 after an article makes it a half: article 12 goes from 12,50 to 6,25. The first two
    // halves share 0101 and the third opens 0102. Table 8 also leaves article 12 on its own sector
    // 02, where table 5 had it mapped to 03.
    EXPECT_EQ(ordine("h.CMD"),
        QByteArray("007\r\n"
                   "T012B\r\n"
                   "A012+001;+000000006,25;02;0101\r\n"
                   "M040\r\n"
                   "V4;+000000000,00\r\n"
                   "A015+001;+000000003,00;09;0101\r\n"
                   "V4;+000000000,00\r\n"
                   "A012+001;+000000006,25;02;0102\r\n"
                   "M040\r\n"
                   "V4;+000000000,00\r\n"
                   "A014+012;+000000003,00;08;0102\r\n"));
}

TEST_P(EsportaComanda, TheTestBillFile)
{
    // With true the file ends in .DT3 and article numbers keep the digits they were sent with: A12
    // stays A12. The M40 sent in the order is dropped, while the article's own M040 is still
    // written. A7 comes out with price, sector and group at zero.
    dm->EsportaComanda(QStringLiteral("C42|00000042|T5|A12+2|V3|M40|I|A7+1|"), true);
    // Messages are left out; the article number is every digit before "+".
    EXPECT_EQ(ordine("C42.DT3"),
        QByteArray("00000042\r\n"
                   "T005\r\n"
                   "A12+002;+000000012,50;03;0007\r\n"
                   "M040\r\n"
                   "V3;+000000001,00\r\n"
                   "I000\r\n"
                   "A7+001;+000000000,00;00;0000\r\n"));
    // This table token passes through unchanged, and the file is complete without any article.
    dm->EsportaComanda(QStringLiteral("C43|00000043|TCHIUDERE|"), true);
    EXPECT_EQ(ordine("C43.DT3"), QByteArray("00000043\r\nTCHIUDERE\r\n"));
}

TEST_P(EsportaComanda, AFirstTokenThatIsNotAPlainNameIsRefused)
{
    // The first token becomes a file name, so a separator, a dot or an empty name must be refused
    // before anything is written.
    for (const char *nome : {"../x", "a/b", "", "x.y", "..", "\\\\srv\\x"}) {
        EXPECT_THROW(
            dm->EsportaComanda(QString::fromLatin1(nome) + QStringLiteral("|007|T5|A12|"), false),
            std::runtime_error)
            << nome;
    }
    // Lists plain files only, so a TEMP subfolder would not make this fail.
    EXPECT_TRUE(QDir(cartella()).entryList(QDir::Files).isEmpty());
    // Where "../x" would have landed, one level above the orders folder.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("nuvex/x.CMD"))));
}

TEST_P(EsportaComanda, SummarySlipOnTheTestBillPrinter)
{
    TestSupport::writeFile(file(QStringLiteral("Gorvik.ini")),
        "[Generale]\r\nPrivateDir=\\Priv\r\nStampaRiepilogo=1\r\n");
    TestSupport::writeFile(file(QStringLiteral("Cuvodesk.ini")),
        backOfficeIni() + "[Stampe vendita CP]\r\nPortaStampante=file:slip.txt\r\n");
    dm->EsportaComanda(QStringLiteral("x|007|T5|A012|"), false);
    TSlipPrinter &slip = dm->SlipPrinter();
    EXPECT_TRUE(slip.TimerStampa().isActive());
    // The line at index 1 is left out of the comparisons below.
    ASSERT_EQ(slip.righe().size(), 5);
    EXPECT_EQ(slip.righe().at(0), "x");
    EXPECT_EQ(slip.righe().at(2), "Cameriere 007");
    EXPECT_EQ(slip.righe().at(3), "T5");
    EXPECT_EQ(slip.righe().at(4), "A012");
    // Calls by hand what the timer would trigger: six calls for five lines, after which the timer
    // must have stopped.
    for (int i = 0; i < 6; ++i)
        slip.StartSlipPrinting();
    EXPECT_FALSE(slip.TimerStampa().isActive());
    const QByteArray stampato = TestSupport::readFile(file("slip.txt"));
    EXPECT_TRUE(stampato.startsWith("x\r\n"));
    EXPECT_TRUE(stampato.endsWith("Cameriere 007\r\nT5\r\nA012\r\n"));
}

TEST_P(EsportaComanda, SectorPrintingIsFedTheOrderAndNeedsANumericWaiter)
{
    TestSupport::writeFile(file(QStringLiteral("Cuvodesk.ini")),
        "[Vendita]\r\nCassa=1\r\n[Stampa Settori]\r\nUsaStampaSettori=1\r\n"
        "[Settore3]\r\nStampante=file:settore3.prn\r\n");
    exec("insert into Tab_cdc (ID, DESCRIZIONE, STAMPASETTORE, FL_STAMPAPREZZI) "
         "values (3, 'CUCINA', 'S', 'N')");
    // A short description of its own lets the ticket show that this is the text printed for the
    // article.
    exec("update Tab_arti set DESCRIZIONEBREVE = 'Pasta corta' where ID = 12");
    // The waiter "0a7" is not a number: the call throws and no ticket is left behind.
    EXPECT_THROW(dm->StampaComandaSettori(QStringLiteral("x|0a7|T5|A12|")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(file("settore3.prn")));

    // Table 5 is in room 1, where sector 2 prints on sector 3.
    dm->StampaComandaSettori(QStringLiteral("x|7|T5|A12+2|V3|M40|"));
    const QByteArray ticket = TestSupport::readFile(file("settore3.prn"));
    EXPECT_TRUE(ticket.contains("CUCINA")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("Tavolo: 5"));
    EXPECT_TRUE(ticket.contains("Cam: Mario"));
    EXPECT_TRUE(ticket.contains("Pasta corta"));
    EXPECT_TRUE(ticket.contains("Funghi"));
    EXPECT_TRUE(ticket.contains("Senza sale"));
}

// File formats do not depend on the database engine.
INSTANTIATE_TEST_SUITE_P(
    Drivers, EsportaComanda, ::testing::Values(DriverKind::Sqlite), TestSupport::engineName);
