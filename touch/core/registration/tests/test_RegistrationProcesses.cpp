/*
 * Checks that two separate programs closing sales on the same till at the same moment never get
 * the same sale or receipt number. The helper role at the top runs in each child process: it opens
 * its station, reports ready, waits for a line and then prints a pair of numbers per sale. The
 * fixture fills the shared databases and starts the children. The test releases them together,
 * collects the pairs and compares them with the rows in the database.
 */
#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "FixedRegistrationSettings.h"
#include "HelperProcess.h"
#include "OrderTestDb.h"
#include "SaleStation.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TableTestDb.h"
#include "TestBillStore.h"

#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

// The second touch program of the tests below, which registers sales on the same till.
//   INI PRIVDIR CASSA COUNT   prints "READY", waits for a line on stdin, then registers
//                             COUNT counter sales (one article, a receipt) on till CASSA
//                             and prints "<sale number> <receipt number>" for each
POS_HELPER_ROLE(registra_vendita)
{
    JoinedTableStation s(arguments.at(0), arguments.at(1), arguments.at(2).toInt());
    const int count = arguments.at(3).toInt();
    TDmTouchTables &dm = s.dm;
    TestBillStore sondeo(&s.station->prova(), false);
    FixedRegistrationSettings settings;
    settings.gestioneSale = false;
    TDmRegistraVendita reg(dm, s.lookup, s.store, sondeo, settings, s.ui);
    // Reported only after the station and its units are built, so start-up time does not separate
    // the two runs.
    TestSupport::say("READY");
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i) {
        dm.SvuotaComanda();
        int course = 0;
        dm.AggiungiElemento({.code = QStringLiteral("1"),
                                .kind = 1,
                                .price = 6,
                                .vat = 10,
                                .orderTime = SystemClock::now()},
            course);
        // The amount matches the single article added above at price 6.
        TFieldsVenditat bill = ricevutaDi(6);
        reg.ChiusuraOperazioneNorm(false, false, 0, bill, 0, QString());
        QString tipo;
        const int ricevuta = reg.GetNumeroDocumento(bill.PROGRESSIVO, tipo);
        TestSupport::say(QByteArray::number(bill.PROGRESSIVO) + ' ' + QByteArray::number(ricevuta));
    }
    return 0;
}

namespace {

// The shared databases of two touch stations (TrTouch, CUVORO, TrCuvoProva).
class RegistrationProcessesTest : public TwoStationsTest {
protected:
    void SetUpStation(Database &cuvo) override
    {
        cuvo.exec(QStringLiteral("INSERT INTO Cliente (ID) VALUES (1)"));
        cuvo.exec(QStringLiteral(
            "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD) VALUES (1, 'Pizza', 6)"));
        // The counter starts at 0, so the first sales are 11 and 12 and the numbering soon runs
        // into the occupied 13.
        cuvo.exec(QStringLiteral(
            "INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, NR_OPNONSTAMPATE) VALUES (1, 0, 0)"));
        // Sale 13 of till 1 counter 3 is held by an open order already.
        cuvo.exec(
            QStringLiteral("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (13, 0)"));
    }

    TestSupport::HelperProcess *start(int station, int count)
    {
        TestSupport::HelperProcess *p = startStation(QStringLiteral("registra_vendita"), station,
            {QStringLiteral("1"), QString::number(count)});
        // Waits for the child's first line and takes it out of the output, which leaves only the
        // sale lines for the test to read.
        const QByteArray out = p->readLine();
        EXPECT_EQ(out.trimmed(), "READY") << p->readAll().constData();
        return p;
    }
};

TEST_P(RegistrationProcessesTest, TwoStationsClosingSalesAtOnceNeverShareANumber)
{
    // Fifteen sales per station make thirty in all, the figure behind the checks on receipts and
    // rows below.
    constexpr int perStation = 15;
    QList<TestSupport::HelperProcess *> stations;
    for (int i = 1; i <= 2; ++i)
        stations << start(i, perStation);
    // Released only after both have reported ready. Writing to each one right after its start
    // would let the first finish before the second begins.
    for (TestSupport::HelperProcess *p : stations)
        p->writeLine("go");

    QSet<int> sales;
    QSet<int> receipts;
    for (TestSupport::HelperProcess *p : stations) {
        // Both children are already running, so waiting for them in turn does not put their sales
        // one after the other. The limit is two minutes for each.
        ASSERT_TRUE(p->waitForExit(120000));
        const QList<QByteArray> lines = p->readAll().trimmed().split('\n');
        // One line per sale is expected, so a child that stops early or prints something else
        // fails here with its output shown.
        ASSERT_EQ(lines.size(), perStation) << lines.join('|').constData();
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            ASSERT_EQ(f.size(), 2) << line.constData();
            // Text that is not a number converts to 0, which the check for a positive sale number
            // catches.
            const int sale = f[0].toInt();
            const int receipt = f[1].toInt();
            EXPECT_GT(sale, 0);
            EXPECT_FALSE(sales.contains(sale)) << "sale number twice: " << sale;
            EXPECT_FALSE(receipts.contains(receipt)) << "receipt number twice: " << receipt;
            sales.insert(sale);
            receipts.insert(receipt);
        }
    }
    // The open order holds 13 in TempVenditat, so the numbering must step over it although
    // Venditat has no such sale.
    EXPECT_FALSE(sales.contains(13));
    // The receipt numbers must also be without gaps: with no duplicates among thirty, finding 1 to
    // 30 proves that no number was lost in a retry.
    for (int r = 1; r <= 2 * perStation; ++r)
        EXPECT_TRUE(receipts.contains(r)) << r;
    // The same claim checked in the stored headers: thirty rows with thirty different numbers,
    // independent of what the children printed.
    QSqlQuery q = m_station->cuvo().exec(QStringLiteral(
        "SELECT COUNT(*) AS VENDITE, COUNT(DISTINCT PROGRESSIVO) AS NUMERI FROM Venditat"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("VENDITE")).toInt(), 2 * perStation);
    EXPECT_EQ(q.value(QStringLiteral("NUMERI")).toInt(), 2 * perStation);
}

POS_INSTANTIATE_ON_ENGINES(RegistrationProcessesTest);

} // namespace
