// Table queries and the fiscal receipt of a bill request on the simulated printer.
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "ProtocolFixture.h"
#include "TDmModificaTavolo.h"
#include "TDmOperazioniPalmare.h"
#include "TMultiConnessione.h"
#include "TestSupport.h"
#include "TfrmScontrino.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>

class OperazioniTest : public ProtocolFixture { };

// Orders are entered through the protocol and read back with GetComandaTavolo, called directly on
// op. The second order's field T3;2 puts article 75 on table 2, so table 2 reads as article 50
// with its V and M, then 75 twice.
TEST_F(OperazioniTest, OrderTextFollowsLinkLinesAndShowsMessages)
{
    auto s = palmare();
    // Table 2's order, then an order on table 8 that links table 3 to it.
    chiedi(*s, "DATA::SEND1|1001|T2|A50|V1|M3|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    chiedi(*s, "DATA::SEND2|1001|T3;2|A75+2|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    // The link line as a sale station writes it.
    exec("update TempVenditad set ARTICOLO = 1002, QTAORDINATA = 1 where ARTICOLO = 90");
    EXPECT_EQ(op->GetComandaTavolo(2, false), "T002|A50|V001|M003|A75+2|");
    // Table 3 has only the link line of its own. Followed, it gives table 2's whole text under the
    // heading T003.
    EXPECT_EQ(op->GetComandaTavolo(3, false), "T003|A50|V001|M003|A75+2|")
        << "the link line brings table 2's lines";

    TestSupport::writeFile(file("Gorvik.ini"),
        "[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\n[Generale]\nPrivateDir=PrivataGorvik\n"
        "GestioneHotel=0\n");
    // With GestioneHotel=0 the link is no longer followed, and 1002 comes out as a plain article.
    // The same op must see the rewritten file, so the setting cannot be fixed when op is created.
    EXPECT_EQ(op->GetComandaTavolo(3, false), "T003|A1002|");
    // Table 99 has no order here, and the answer is the bare word TCHIUDERE instead of a text
    // starting with its number.
    EXPECT_EQ(op->GetComandaTavolo(99, false), "TCHIUDERE");

    // The first argument selects the flag column and the second the table row: 5 with table 2 sets
    // FL_P5 there, while 6 is refused with an exception.
    EXPECT_THROW(op->BloccaTavoloPalmare(6, 2), std::runtime_error);
    op->BloccaTavoloPalmare(5, 2);
    EXPECT_EQ(valore("select FL_P5 from T_tavolo where ID = 2").toString(), "S");
}

// Joins a real driver to a simulated printer through one shared folder, so a bill request runs the
// whole way from socket to printed journal. Tests change the printer's behaviour through silent,
// the start interval and the driver's timeout.
class ScontrinoTest : public ProtocolFixture {
protected:
    QByteArray generale() const override { return "StampaScontrino=1\n"; }
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("Temp"));
        printer = std::make_unique<FiscalPrinterSimulator>(cartella);
        driver = std::make_unique<FiscalJobFileDriver>(cartella);
        driver->setTimeoutMs(5000);
        printer->start(5);
        // Each call builds a new form around the driver held at that moment, so the driver has to
        // outlive any use op makes of this factory.
        op->setFrmScontrinoFactory(
            [this] { return std::make_unique<TfrmScontrino>(driver.get(), settings); });
    }
    void TearDown() override
    {
        // The users go before what they use: op can still call the factory, which hands out
        // driver.get(). Left to the destructors the order would be reversed, because C++ destroys
        // this class's members before those of the base.
        protocollo.reset();
        op.reset();
        driver.reset();
        printer.reset();
        ProtocolFixture::TearDown();
    }
    // The initialiser may read m_dir because base class members are built before this one.
    QString cartella = QDir(m_dir.path()).filePath("crf");
    std::unique_ptr<FiscalPrinterSimulator> printer;
    std::unique_ptr<FiscalJobFileDriver> driver;
};

TEST_F(ScontrinoTest, BillRequestPrintsTheFiscalReceiptAndFreesTheTable)
{
    auto s = palmare();
    chiedi(*s, "DATA::SEND1|1001|T5|A20+2|A50|V1|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    // Read while the table is still open; the closed sale must carry this same number as
    // PROGRESSIVO.
    const int vendita = valore("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5").toInt();
    // A discount the pricing kept: the receipt must carry it.
    exec("update TempVenditat set IMPORTOSCONTATO = 3, IMPORTONETTO = 26, IMPCONTANTI = 26");

    // A bill takes two messages: this one names the table and is only echoed back, and the OK that
    // follows carries it out.
    chiedi(*s, "DATA::RICHIESTACONTO5-1x>0");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTOOK"), "FINE");
    // The simulator works through its folder in its own time, so the journal is polled. The
    // assertion also protects first() below from an empty list.
    ASSERT_TRUE(waitFor([&] { return printer->journal().receipts().size() == 1; }));
    const FiscalJournalReceipt &r = printer->journal().receipts().first();
    EXPECT_TRUE(r.fiscal);
    // 2 x 10.00 + 7.00 + variant 2.00 - 3.00 discount.
    EXPECT_DOUBLE_EQ(r.total, 26.0);
    // The four lines are article 20 twice, article 50, its variant and the discount, at indexes 0
    // to 3.
    ASSERT_EQ(r.lines.size(), 4);
    EXPECT_EQ(r.lines.at(2).amount, 2.0) << "the priced variant prints as its own line";
    EXPECT_EQ(r.lines.at(3).kind, "DISCOUNT");

    EXPECT_EQ(valore("select TIPODOCUMENTO from Venditat").toString(), "SC");
    EXPECT_EQ(valore("select PROGRESSIVO from Venditat").toInt(), vendita);
    EXPECT_DOUBLE_EQ(valore("select IMPORTONETTO from Venditat").toDouble(), 26.0);
    // Only the two articles have rows here; the variant and the discount add lines to the receipt
    // but none to Venditad.
    EXPECT_EQ(valore("select count(*) from Venditad").toInt(), 2);
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 0);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 5").toString(), "L");
}

// Here the printer is silent from its first use, so the failure comes before the sale is
// committed. The sale stays in TempVenditat and the table keeps state C, which lets the bill be
// asked for again.
TEST_F(ScontrinoTest, PrinterFailureLeavesTheTableOpen)
{
    auto s = palmare();
    chiedi(*s, "DATA::SEND1|1001|T6|A20|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    printer->settings().silent = true;
    driver->setTimeoutMs(300);
    chiedi(*s, "DATA::RICHIESTACONTO6-1x>0");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTOOK"), "ERRORE");
    EXPECT_EQ(valore("select count(*) from Venditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 1);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 6").toString(), "C");
    EXPECT_FALSE(avvisi.isEmpty());
}

namespace {

// Sends without waiting; the answer is read later.
void scrivi(QTcpSocket &s, const QString &testo)
{
    // Latin-1 matches how the replies are decoded. The flush pushes the bytes out now; otherwise
    // they could wait in the socket's buffer until the event loop runs.
    s.write(testo.toLatin1());
    s.flush();
}

} // namespace

TEST_F(ScontrinoTest, ASlowPrinterDelaysNoOrderAndPrintsTheReceiptOnce)
{
    auto a = palmare(QStringLiteral("TESSARO1"));
    auto b = palmare(QStringLiteral("TESSARO2"));
    chiedi(*a, "DATA::SEND1|1001|T5|A20+2|");
    ASSERT_EQ(chiedi(*a, "DATA::SENDOK"), "NEXT");
    // Every request to the printer now takes a while to be answered.
    printer->stop();
    // The interval goes from 5 to 300 while the driver keeps its 5000 timeout, so the printer is
    // slow without counting as failed.
    printer->start(300);

    EXPECT_EQ(chiedi(*a, "DATA::RICHIESTACONTO5-1x>0"), "5-1x>0");
    scrivi(*a, "DATA::RICHIESTACONTOOK");
    // Another handheld orders while the bill is at the printer.
    const QString ordine = "2|1001|T6|A75|";
    scrivi(*b, "DATA::SEND" + ordine);
    QByteArray daA, daB;
    bool bPrimaDiA = false;
    ASSERT_TRUE(waitFor(
        [&] {
            daA += a->readAll();
            daB += b->readAll();
            // Latches if any pass finds b answered while a is still waiting. Replies found in the
            // same pass leave it false.
            bPrimaDiA = bPrimaDiA || (daA.isEmpty() && !daB.isEmpty());
            return !daA.isEmpty() && !daB.isEmpty();
        },
        30000));
    EXPECT_FALSE(bPrimaDiA) << "the order waits for the command before it, it does not join it";
    EXPECT_EQ(daA, "FINE");
    EXPECT_EQ(QString::fromLatin1(daB), TMultiConnessione::GetChecksum(ordine));
    EXPECT_EQ(chiedi(*b, "DATA::SENDOK"), "NEXT");

    EXPECT_EQ(printer->journal().receipts().size(), 1);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 5").toString(), "L");
    EXPECT_EQ(valore("select DOCUMENTOSTAMPATO from Venditat").toString(), "S");
    // Counts the order lines of table 6 through their sale header; the single article must be
    // stored once, although it arrived during the printing.
    EXPECT_EQ(valore("select count(*) from TempVenditad d, TempVenditat t where t.NTAVOLO = 6 "
                     "and d.PROGRESSIVO = t.PROGRESSIVO")
                  .toInt(),
        1);
}

// Once the printer has been set up, the sale is committed before the receipt is printed. A failure
// then can't reopen the table: the sale stays closed and marked N, and repeating the request must
// not print. The first bill's receipt is the baseline, so a journal still at 1 means table 6
// printed nothing.
TEST_F(ScontrinoTest, APrinterFailingAfterTheCommitLeavesAnErrorAndNeverASecondReceipt)
{
    auto a = palmare(QStringLiteral("TESSARO1"));
    auto b = palmare(QStringLiteral("TESSARO2"));
    // A first bill sets the printer up.
    chiedi(*a, "DATA::SEND1|1001|T5|A20|");
    ASSERT_EQ(chiedi(*a, "DATA::SENDOK"), "NEXT");
    chiedi(*a, "DATA::RICHIESTACONTO5-1x>0");
    ASSERT_EQ(chiedi(*a, "DATA::RICHIESTACONTOOK"), "FINE");
    ASSERT_TRUE(waitFor([&] { return printer->journal().receipts().size() == 1; }));

    chiedi(*a, "DATA::SEND2|1001|T6|A20+3|");
    ASSERT_EQ(chiedi(*a, "DATA::SENDOK"), "NEXT");
    const int vendita = valore("select NR_OP_PROGRESSIVO from T_tavolo where ID = 6").toInt();
    printer->settings().silent = true;
    driver->setTimeoutMs(400);

    chiedi(*a, "DATA::RICHIESTACONTO6-1x>0");
    scrivi(*a, "DATA::RICHIESTACONTOOK");
    const QString ordine = "3|1001|T7|A75+2|";
    scrivi(*b, "DATA::SEND" + ordine);
    QByteArray daA, daB;
    ASSERT_TRUE(waitFor(
        [&] {
            daA += a->readAll();
            daB += b->readAll();
            return !daA.isEmpty() && !daB.isEmpty();
        },
        30000));
    // The handheld gets ERRORE even though the sale is closed, since the answer reports the
    // missing receipt.
    EXPECT_EQ(daA, "ERRORE");
    EXPECT_EQ(QString::fromLatin1(daB), TMultiConnessione::GetChecksum(ordine));
    EXPECT_EQ(chiedi(*b, "DATA::SENDOK"), "NEXT") << "the order does not depend on the receipt";
    EXPECT_EQ(valore("select count(*) from TempVenditad d, TempVenditat t where t.NTAVOLO = 7 "
                     "and d.PROGRESSIVO = t.PROGRESSIVO")
                  .toInt(),
        1);

    // The sale is closed and its table free; the receipt is marked not printed for the till.
    EXPECT_EQ(valore(QStringLiteral("select DOCUMENTOSTAMPATO from Venditat where PROGRESSIVO = %1")
                         .arg(vendita))
                  .toString(),
        "N");
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 6").toString(), "L");
    EXPECT_TRUE(TestSupport::readFile(file("GorvikErrori.log")).contains("[SetRichiestaConto]"));

    // The printer is back: the repeated request prints nothing a second time.
    printer->settings().silent = false;
    driver->setTimeoutMs(5000);
    chiedi(*a, "DATA::RICHIESTACONTO6-1x>0");
    EXPECT_EQ(chiedi(*a, "DATA::RICHIESTACONTOOK"), "ERRORE");
    // The reply comes after the request was handled: a receipt sent for it is in the
    // printer's folder now, and runs into the journal in this pass.
    printer->processOnce();
    EXPECT_EQ(printer->journal().receipts().size(), 1);
}

TEST_F(ScontrinoTest, ATableHeldByASaleStationPrintsNothingAndChangesNothing)
{
    auto a = palmare();
    chiedi(*a, "DATA::SEND1|1001|T5|A20|");
    ASSERT_EQ(chiedi(*a, "DATA::SENDOK"), "NEXT");
    // A sale station holds table 5.
    TDmModificaTavolo stazione(&db());
    // Asserted because without this hold the bill would go through and the checks below would test
    // nothing.
    ASSERT_TRUE(stazione.BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    chiedi(*a, "DATA::RICHIESTACONTO5-1x>0");
    EXPECT_EQ(chiedi(*a, "DATA::RICHIESTACONTOOK"), "ERRORE");
    // The reply comes after the request was handled: a receipt sent for it is in the
    // printer's folder now, and runs into the journal in this pass.
    printer->processOnce();
    EXPECT_EQ(printer->journal().receipts().size(), 0);
    EXPECT_EQ(valore("select count(*) from Venditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 1);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 5").toString(), "C");
    // The refused request must leave no table number in the client's row.
    EXPECT_EQ(valore("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1);
}
