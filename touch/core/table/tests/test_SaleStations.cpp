// Two touch sale stations (real processes, each in its own folder with its own till)
// and the handheld server's order import (a process too, hearing the stations' changes
// of tables as the server does) on one demo venue, on SQLite and on PostgreSQL.
#include "ArticleQuantityLines.h"
#include "BusWindow.h"
#include "ContiDivisiModel.h"
#include "Database.h"
#include "DemoStation.h"
#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "ERighePalmari.h"
#include "FixedRegistrationSettings.h"
#include "HelperProcess.h"
#include "LineProgram.h"
#include "OperationError.h"
#include "OrderRecords.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TDbFailOver.h"
#include "TDmContiDivisi.h"
#include "TDmConto.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TDmSaleTouch.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TableChange.h"
#include "TableOrderLines.h"
#include "TableTestDb.h"
#include "TavoliWatch.h"
#include "TempAliases.h"
#include "TestBillStore.h"
#include "TestSupport.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "TouchRoomsUi.h"
#include "TouchTableLock.h"
#include "UApplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>

namespace {

// A helper station's event loop, until the test closes its standard input.
int execUntilStdinEnds()
{
    QCoreApplication &app = *QCoreApplication::instance();
    std::thread lettore([&app] {
        std::string line;
        while (std::getline(std::cin, line)) { }
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    const int code = QCoreApplication::exec();
    lettore.join();
    return code;
}

// A program started on a folder and on a local bus (the PC it runs on): a station (a
// role of this test binary), or the handheld server's import. Lines it writes of its own
// accord ("RELAY", "TAVOLO") are kept apart.
struct Programma : TestSupport::LineProgram {
    Programma(const QString &role, const char *exe, const QString &folder, const QString &bus)
        : LineProgram(role, exe, {QStringLiteral("--dir"), folder}, bus,
            {QByteArray("RELAY "), QByteArray("TAVOLO ")})
    {
    }
};

struct Stazione : Programma {
    Stazione(const QString &folder, const QString &bus)
        : Programma(QStringLiteral("stazione"), nullptr, folder, bus)
    {
    }
};

// The rooms screen of a station, as the other programs reach it: a window of its class
// on the station's bus, writing "TAVOLO <table> <state code> <covers>" for each change
// it is told of.
struct Sala : Programma {
    Sala(const QString &folder, const QString &bus)
        : Programma(QStringLiteral("sala"), nullptr, folder, bus)
    {
    }
};

// `lascia` saves its table ("salva") while `prende` sends `comando` 0 to N ms after the
// release (at 0, before it): the other station's command races the release and what the
// server does on hearing of it. The answer to "salva"; nothing is sent after a failed save.
QByteArray salvaInCorsa(Stazione &lascia, Stazione &prende, const QByteArray &comando, int ritardo)
{
    if (ritardo == 0)
        prende.send(comando);
    const QByteArray salvato = lascia("salva");
    if (ritardo != 0 && salvato.startsWith("SALVATO ")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ritardo));
        prende.send(comando);
    }
    return salvato;
}

// The demo venue (till 1 in its folder), a second station of it (till 2 in a folder of
// its own) and the handheld server's import, on the venue's folder.
class SaleStationsTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        ASSERT_TRUE(m_dir.isValid());
        DemoVenue venue(locale());
        m_pg = TestSupport::useVenueEngine(venue, GetParam(), QStringLiteral("stazioni"));
        venue.create();
        DemoStation(cassa2(), locale(), 2).create();

        TestSupport::session().setConfigFileName(venue.engineConfigFile());
        ASSERT_TRUE(m_bus.isValid());
        m_import = std::make_unique<Programma>(QString(), IMPORTA_COMANDA_HELPER, locale(), bus());
        ASSERT_EQ(m_import->ready, "PRONTO");
        m_db = std::make_unique<Database>(TestSupport::session());
        m_db->open(QStringLiteral("CUVOMATEURO"));
    }

    void TearDown() override
    {
        m_import.reset();
        m_db.reset();
        m_pg.reset();
    }

    QString locale() const { return m_dir.filePath(QStringLiteral("locale")); }
    // The local bus of the PC the venue's programs run on.
    QString bus() const { return m_bus.path(); }
    QString cassa2() const { return m_dir.filePath(QStringLiteral("cassa2")); }

    // A handheld order as the server receives it.
    void palmare(const QString &testo)
    {
        ASSERT_EQ((*m_import)(testo.toUtf8()), "IMPORTATA") << testo.toStdString();
    }

    QVariant valore(const QString &sql, const QVariantMap &params = {})
    {
        return SqlHelpers::primo(*m_db, sql, params);
    }

    QStringList righe(int tavolo) { return TestSupport::tableOrderLines(*m_db, tavolo); }

    double importo(int tavolo)
    {
        return valore(QStringLiteral("SELECT h.IMPORTO FROM TempVenditat h JOIN T_tavolo t "
                                     "ON t.NR_OP_PROGRESSIVO = h.PROGRESSIVO "
                                     "WHERE t.ID = :T AND h.FRAZIONAMENTO = 0 AND h.NTAVOLO = :T"),
            {{QStringLiteral("T"), tavolo}})
            .toDouble();
    }

    int parcheggiate(int tavolo)
    {
        return valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors WHERE ID_TAVOLO = :T"),
            {{QStringLiteral("T"), tavolo}})
            .toInt();
    }

    bool senzaOrdine(int tavolo)
    {
        return valore(QStringLiteral("SELECT COUNT(*) FROM TempVenditat h JOIN T_tavolo t "
                                     "ON t.ID = h.NTAVOLO WHERE t.ID = :T"),
                   {{QStringLiteral("T"), tavolo}})
                   .toInt()
            == 0
            && valore(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = :T"),
                   {{QStringLiteral("T"), tavolo}})
                   .toString()
                   .trimmed()
            == QLatin1String("L");
    }

    // The closed sale's lines as "article x quantity", in line order.
    QStringList righeVendita(int numero)
    {
        return TestSupport::articleQuantityLines(*m_db,
            QStringLiteral("SELECT ARTICOLO, QTAORDINATA FROM Venditad "
                           "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 ORDER BY RIGA"),
            {{QStringLiteral("P"), numero}});
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_bus;
    std::unique_ptr<TestSupport::TempPgDatabase> m_pg;
    std::unique_ptr<Programma> m_import;
    std::unique_ptr<Database> m_db;
};

// Tables 5 and 7 on two stations at once: each order keeps its own lines and its header
// its own amount; each station's work table is a file in its own private folder.
TEST_P(SaleStationsTest, DifferentTablesNeverMix)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    const QList<QByteArray> pa = a.ready.split(' ');
    const QList<QByteArray> pb = b.ready.split(' ');
    ASSERT_EQ(pa.value(0), "PRONTO") << a.ready.constData();
    ASSERT_EQ(pb.value(0), "PRONTO") << b.ready.constData();
    EXPECT_EQ(pa.value(1), "1");
    EXPECT_EQ(pb.value(1), "2");
    EXPECT_EQ(QString::fromUtf8(pa.value(2)),
        QDir(locale()).filePath(QStringLiteral("Privata/CUVOTEMPEURO.sqlite")));
    EXPECT_EQ(QString::fromUtf8(pb.value(2)),
        QDir(cassa2()).filePath(QStringLiteral("Privata/CUVOTEMPEURO.sqlite")));
    if (GetParam() == DriverKind::Postgres) {
        // The PostgreSQL venue keeps no work table in the shared database.
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                        "WHERE schema_name = 'cuvotempeuro'"))
                      .toInt(),
            0);
    }

    EXPECT_EQ(a("apri 5"), "APERTO 0");
    EXPECT_EQ(b("apri 7"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_EQ(b("aggiungi 51 2 7"), "OK 1");
    EXPECT_EQ(b("aggiungi 70 1 3"), "OK 2");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));

    EXPECT_EQ(righe(5), (QStringList {"50x1"}));
    EXPECT_EQ(righe(7), (QStringList {"51x2", "70x1"}));
    EXPECT_DOUBLE_EQ(importo(5), 6.5);
    EXPECT_DOUBLE_EQ(importo(7), 17.0);
}

// Table 3 on both stations: the second is refused at once while the first has it, and
// gets it with the first one's lines once the first has left; nothing is lost.
TEST_P(SaleStationsTest, SameTableIsRefusedToTheSecondStationUntilTheFirstLeaves)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(b("apri 3"), "OCCUPATO");
    EXPECT_LT(clock.elapsed(), 2500) << "a table another station holds is refused without waiting";
    EXPECT_EQ(b("apri 4"), "APERTO 0");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));

    EXPECT_EQ(a("aggiungi 20 1 5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_EQ(b("apri 3"), "APERTO 1");
    EXPECT_EQ(a("apri 3"), "OCCUPATO");
    EXPECT_EQ(b("aggiungi 21 1 8"), "OK 2");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(3), (QStringList {"20x1", "21x1"}));
    EXPECT_DOUBLE_EQ(importo(3), 13.0);
}

// A handheld order for a table a station has open is parked, not written under the
// station's feet; once the station has left, it lands at once (the server hears the
// release, no other order is needed), and exactly once.
TEST_P(SaleStationsTest, HandheldOrderForAClaimedTableIsParkedAndLandsOnceAfterRelease)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    EXPECT_EQ(a("apri 5"), "APERTO 0");
    palmare(QStringLiteral("x|001|T5|A70+2|"));
    EXPECT_EQ(parcheggiate(5), 1);
    EXPECT_TRUE(righe(5).isEmpty());
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));

    EXPECT_TRUE(TestSupport::waitFor([&] { return parcheggiate(5) == 0; }))
        << "the parked line stays parked after the station left the table";
    EXPECT_EQ(righe(5), (QStringList {"50x1", "70x2"}));
    EXPECT_TRUE(m_import->waitForOwnLine("RELAY 5"));
    palmare(QStringLiteral("y|001|T8|A71|"));
    EXPECT_EQ(righe(5), (QStringList {"50x1", "70x2"}));
    EXPECT_EQ(b("apri 5"), "APERTO 2");
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    palmare(QStringLiteral("z|001|T8|A71|"));
    EXPECT_EQ(righe(5), (QStringList {"50x1", "70x2"}));
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
}

// A station killed with table 3 open: its claim is void at once, for the other station
// and for the handheld import, and the lines parked meanwhile land without waiting for
// another handheld order; the table is announced to the venue.
TEST_P(SaleStationsTest, AKilledStationsClaimIsFreeAtOnce)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    palmare(QStringLiteral("w|001|T3|A71|"));
    EXPECT_EQ(parcheggiate(3), 1);
    m_import->forgetOwnLines();
    a.killNow();

    EXPECT_TRUE(TestSupport::waitFor([&] { return parcheggiate(3) == 0; }, 5000))
        << "the line parked behind the dead station waits for another order";
    EXPECT_EQ(righe(3), (QStringList {"71x1"}));
    EXPECT_TRUE(m_import->waitForOwnLine("RELAY 3"));
    palmare(QStringLiteral("x|001|T3|A70|"));
    EXPECT_EQ(parcheggiate(3), 0);
    EXPECT_EQ(righe(3), (QStringList {"71x1", "70x1"}));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(b("apri 3"), "APERTO 2");
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(b("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(3), (QStringList {"71x1", "70x1"}));
}

// A bill asked at station A while a handheld line is parked behind it: the close is
// refused and the order takes the line in, so the next close bills it; once the table
// is free nothing of it lands on the next guests' order.
TEST_P(SaleStationsTest, BillClosedWhileALineIsParkedTakesItInBeforeClosing)
{
    Stazione a(locale(), bus());
    EXPECT_EQ(a("apri 4"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    palmare(QStringLiteral("x|001|T4|A70+2|"));
    ASSERT_EQ(parcheggiate(4), 1);

    EXPECT_EQ(a("conto"), "RIFIUTATO 2");
    EXPECT_EQ(parcheggiate(4), 0);
    const QByteArray chiuso = a("conto");
    ASSERT_TRUE(chiuso.startsWith("CHIUSO ")) << chiuso.constData();
    const int numero = chiuso.mid(7).toInt();
    EXPECT_EQ(righeVendita(numero), (QStringList {"50x1", "70x2"}));

    EXPECT_TRUE(m_import->waitForOwnLine("RELAY 4")) << "the server never heard the station leave";
    EXPECT_TRUE(senzaOrdine(4));
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
}

// The handheld that sent a table's last order sends the next guests' first ones once
// the bill is closed, whole or split: they land, on a new order of the table alone.
TEST_P(SaleStationsTest, TheLastOrdersHandheldOrdersForTheNextGuestsAfterTheBill)
{
    Stazione a(locale(), bus());
    for (const bool diviso : {false, true}) {
        SCOPED_TRACE(diviso ? "split bill" : "bill");
        const int tavolo = diviso ? 6 : 4;
        const QByteArray t = QByteArray::number(tavolo);
        palmare(QStringLiteral("x|001|T%1|A70+2|").arg(tavolo));
        ASSERT_EQ(righe(tavolo), (QStringList {"70x2"}));
        QByteArray chiuso;
        if (diviso) {
            EXPECT_EQ(a("dividi " + t), "DIVIDI 1");
            chiuso = a("paga");
            ASSERT_TRUE(chiuso.startsWith("PAGATO ")) << chiuso.constData();
        } else {
            EXPECT_EQ(a("apri " + t), "APERTO 1");
            chiuso = a("conto");
            ASSERT_TRUE(chiuso.startsWith("CHIUSO ")) << chiuso.constData();
        }
        EXPECT_EQ(righeVendita(chiuso.mid(7).toInt()), (QStringList {"70x2"}));
        ASSERT_TRUE(senzaOrdine(tavolo));

        palmare(QStringLiteral("y|001|T%1|A71|").arg(tavolo));
        palmare(QStringLiteral("z|001|T%1|A50|").arg(tavolo));
        EXPECT_EQ(righe(tavolo), (QStringList {"71x1", "50x1"}));
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
        EXPECT_EQ(a("apri " + t), "APERTO 2");
        EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    }
}

// Station A lets table 9 go while a handheld dish is parked behind it, and station B
// opens it at once (claiming it again and again until A has left) while the server
// hears of the release and replays the dish; then the two swap. Whoever takes each
// dish, it lands once, and the table's bill has every dish once.
TEST_P(SaleStationsTest, ADishParkedWhileTheTableChangesHandsLandsOnce)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    constexpr int Giri = 40;
    for (int giro = 1; giro <= Giri; ++giro) {
        SCOPED_TRACE(giro);
        Stazione &lascia = giro % 2 ? a : b;
        Stazione &prende = giro % 2 ? b : a;
        const QByteArray aperto = lascia("apri 9");
        ASSERT_TRUE(aperto.startsWith("APERTO ")) << aperto.constData();
        palmare(QStringLiteral("g%1|001|T9|A70|").arg(giro));
        ASSERT_EQ(parcheggiate(9), 1);
        // The other station opens the table 0 to 60 ms after the release: before the
        // server hears of it, while it replays, or after.
        const QByteArray lasciato = salvaInCorsa(lascia, prende, "prendi 9", (giro * 17) % 61);
        ASSERT_TRUE(lasciato.startsWith("SALVATO ")) << lasciato.constData();
        const QByteArray preso = prende.answer();
        ASSERT_TRUE(preso.startsWith("APERTO ")) << preso.constData();
        ASSERT_TRUE(prende("salva").startsWith("SALVATO "));
        ASSERT_TRUE(TestSupport::waitFor([&] { return parcheggiate(9) == 0; }))
            << "the dish stays parked";
        ASSERT_EQ(righe(9).size(), giro) << righe(9).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(a("apri 9"), "APERTO " + QByteArray::number(Giri));
    const QByteArray chiuso = a("conto");
    ASSERT_TRUE(chiuso.startsWith("CHIUSO ")) << chiuso.constData();
    // The bill takes the dishes of one article in as one line.
    EXPECT_EQ(righeVendita(chiuso.mid(7).toInt()), QStringList {QStringLiteral("70x%1").arg(Giri)});
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
}

// The handheld lines parked behind station A are taken by station B (as a bill refused
// for them takes them) while A lets the table go and the server, hearing of it, replays
// them: each line is taken by one of the two, once, whoever comes first, round after
// round with B 0 to 40 ms after the release.
TEST_P(SaleStationsTest, ParkedLinesTakenByAStationAndTheServerAtOnceLandOnce)
{
    Stazione a(locale(), bus());
    Stazione b(cassa2(), bus());
    constexpr int Giri = 30;
    constexpr int Righe = 4;
    for (int giro = 1; giro <= Giri; ++giro) {
        SCOPED_TRACE(giro);
        const QByteArray aperto = a("apri 9");
        ASSERT_TRUE(aperto.startsWith("APERTO ")) << aperto.constData();
        for (int r = 0; r < Righe; ++r)
            palmare(QStringLiteral("p%1|001|T9|A70|").arg(giro * Righe + r));
        ASSERT_EQ(parcheggiate(9), Righe);
        const QByteArray salvato = salvaInCorsa(a, b, "piglia 9", (giro * 13) % 41);
        ASSERT_TRUE(salvato.startsWith("SALVATO ")) << salvato.constData();
        const QByteArray presa = b.answer();
        ASSERT_TRUE(presa == "PRESE" || presa == "NESSUNA") << presa.constData();
        ASSERT_TRUE(TestSupport::waitFor([&] { return parcheggiate(9) == 0; }))
            << "the lines stay parked";
        ASSERT_EQ(righe(9).size(), giro * Righe) << righe(9).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(a("apri 9"), "APERTO " + QByteArray::number(Giri * Righe));
    const QByteArray chiuso = a("conto");
    ASSERT_TRUE(chiuso.startsWith("CHIUSO ")) << chiuso.constData();
    EXPECT_EQ(righeVendita(chiuso.mid(7).toInt()),
        QStringList {QStringLiteral("70x%1").arg(Giri * Righe)});
}

// A handheld dish sent for table 4 while station A splits its bill (the split holds the
// table): the last part does not free the table under it. The cashier is told and the
// split goes on with the dish as the rows still to pay; billed, it is on a bill of the
// split and the table is free. Left instead, it stays as the table's order. Either way
// it never opens an order on a free table.
TEST_P(SaleStationsTest, HandheldDishSentDuringASplitBillStaysWithTheSplit)
{
    Stazione a(locale(), bus());
    for (const bool paga : {true, false}) {
        SCOPED_TRACE(paga ? "billed" : "left");
        const int tavolo = paga ? 4 : 6;
        const QByteArray t = QByteArray::number(tavolo);
        EXPECT_EQ(a("apri " + t), "APERTO 0");
        EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
        EXPECT_TRUE(a("salva").startsWith("SALVATO "));
        EXPECT_EQ(a("dividi " + t), "DIVIDI 1");
        palmare(QStringLiteral("x|001|T%1|A70+2|").arg(tavolo));
        ASSERT_EQ(parcheggiate(tavolo), 1);

        EXPECT_EQ(a("paga"), "APERTA 1 AVVISATO") << "the dish came after the cashier was told";
        EXPECT_EQ(parcheggiate(tavolo), 0);
        EXPECT_EQ(righe(tavolo), (QStringList {"70x2"}));
        if (paga) {
            const QByteArray fine = a("paga");
            ASSERT_TRUE(fine.startsWith("PAGATO ")) << fine.constData();
            EXPECT_EQ(righeVendita(fine.mid(7).toInt()), (QStringList {"70x2"}));
            EXPECT_TRUE(senzaOrdine(tavolo));
        } else {
            EXPECT_EQ(a("lascia"), "LASCIATO");
            EXPECT_EQ(righe(tavolo), (QStringList {"70x2"}));
        }
        EXPECT_TRUE(m_import->waitForOwnLine("RELAY " + t));
        m_import->forgetOwnLines();
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt(), 0);
        EXPECT_EQ(righe(tavolo), paga ? QStringList {} : QStringList {"70x2"});
    }
}

// Station A moves table 5's whole order to table 8 while a handheld line for 5 is parked
// behind it: the line lands on the moved order at 8, nothing opens an order at 5.
TEST_P(SaleStationsTest, AnOrderMovedWhileAHandheldLineIsParkedKeepsTheLine)
{
    Stazione a(locale(), bus());
    EXPECT_EQ(a("apri 5"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_EQ(a("tieni 5 8"), "TENUTI");
    palmare(QStringLiteral("x|001|T5|A70+2|"));
    ASSERT_EQ(parcheggiate(5), 1);
    EXPECT_EQ(a("sposta 5 8"), "SPOSTATO");

    EXPECT_TRUE(TestSupport::waitFor([&] {
        return valore(QStringLiteral("SELECT COUNT(*) FROM T_Errors")).toInt() == 0;
    })) << "the parked line stays parked after the move";
    EXPECT_EQ(righe(8), (QStringList {"50x1", "70x2"}));
    EXPECT_TRUE(senzaOrdine(5));
    EXPECT_TRUE(righe(5).isEmpty());
}

// Station B's rooms screen hears of table 3 as station A fills it and as A settles it,
// each time with the table's new state.
TEST_P(SaleStationsTest, TheOtherStationsRoomsScreenHearsOfEveryChange)
{
    Stazione a(locale(), bus());
    Sala b(cassa2(), bus());
    ASSERT_EQ(b.ready, "PRONTO");
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_TRUE(b.waitForOwnLine("TAVOLO 3 1 0")) << "filled, not repainted as holding an order";

    b.forgetOwnLines();
    EXPECT_EQ(a("apri 3"), "APERTO 1");
    EXPECT_TRUE(a("conto").startsWith("CHIUSO "));
    EXPECT_TRUE(b.waitForOwnLine("TAVOLO 3 0 0")) << "settled, not repainted as free";
}

// No handheld server and a map on a bus of its own (a PC no notice reaches): the map's own
// read of the tables' state shows station A filling and settling table 3 within the
// read's interval, each time with the table's new state.
TEST_P(SaleStationsTest, AMapWithNoServerAndNoNoticesShowsAnotherStationsChange)
{
    m_import.reset();
    QTemporaryDir altroPc;
    ASSERT_TRUE(altroPc.isValid());
    Programma mappa(QStringLiteral("mappa"), nullptr, cassa2(), altroPc.path());
    ASSERT_EQ(mappa.ready, "PRONTO");
    Stazione a(locale(), bus());
    EXPECT_EQ(a("apri 3"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    // How soon the read shows a change is measured by bench_rooms_watch; here only that it
    // shows, with the table's new state.
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_TRUE(mappa.waitForOwnLine("TAVOLO 3 C 0")) << "filled, still shown as free";

    EXPECT_EQ(a("apri 3"), "APERTO 1");
    EXPECT_TRUE(a("conto").startsWith("CHIUSO "));
    EXPECT_TRUE(mappa.waitForOwnLine("TAVOLO 3 L 0")) << "settled, still shown as occupied";
}

// "Raggruppa": the repeated lines of the order merge into one, and the order is saved
// as the table's at once.
TEST_P(SaleStationsTest, RaggruppaMergesTheRepeatedLinesAndSavesTheOrder)
{
    Stazione a(locale(), bus());
    EXPECT_EQ(a("apri 9"), "APERTO 0");
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_EQ(a("aggiungi 51 1 3"), "OK 2");
    EXPECT_EQ(a("aggiungi 50 2 6.5"), "OK 3");
    EXPECT_EQ(a("raggruppa"), "RAGGRUPPATO 2");
    EXPECT_EQ(righe(9), (QStringList {"50x3", "51x1"}));
    EXPECT_DOUBLE_EQ(importo(9), 22.5);
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));
    EXPECT_EQ(righe(9), (QStringList {"50x3", "51x1"}));
}

// On PostgreSQL a station of another PC (a bus of its own) reaches the server through
// the database: the server tells the views of its PC and relays the table to the
// relay clients of the others.
TEST_P(SaleStationsTest, AStationOfAnotherPcReachesTheServerThroughTheDatabase)
{
    if (GetParam() != DriverKind::Postgres)
        GTEST_SKIP() << "a venue on SQLite runs on one PC";
    QTemporaryDir altroPc;
    ASSERT_TRUE(altroPc.isValid());
    Stazione a(locale(), altroPc.path());
    Sala b(cassa2(), bus());
    ASSERT_EQ(b.ready, "PRONTO");
    EXPECT_EQ(a("apri 6"), "APERTO 0");
    palmare(QStringLiteral("x|001|T6|A70|"));
    EXPECT_EQ(a("aggiungi 50 1 6.5"), "OK 1");
    EXPECT_TRUE(a("salva").startsWith("SALVATO "));

    EXPECT_TRUE(TestSupport::waitFor([&] { return parcheggiate(6) == 0; }));
    EXPECT_EQ(righe(6), (QStringList {"50x1", "70x1"}));
    EXPECT_TRUE(m_import->waitForOwnLine("RELAY 6"));
    EXPECT_TRUE(b.waitForOwnLine("TAVOLO 6 1 0"));
}

// A touch sale station, the helper role of the tests above: started with --dir
// STATION_FOLDER, it starts as the program does (the station's private directory, its
// databases by alias, the order, open-order and lock modules with its till) and then
// takes commands on stdin, one a line, answering one line each:
//   apri T            claims table T and loads its open order: "APERTO <lines>", or
//                     "OCCUPATO" when the lock is refused
//   prendi T          as apri, claiming T as soon as no station holds it (for up to
//                     30 seconds): the station that opens a table as soon as another
//                     lets it go
//   aggiungi A Q P    adds article A, quantity Q, unit price P: "OK <lines>"
//   piglia T          takes the handheld lines parked for table T into its open order,
//                     as a bill refused for them does, without claiming T: "PRESE"
//                     or "NESSUNA"
//   salva             saves the order and releases the table: "SALVATO <operation>"
//   raggruppa         merges the order's repeated lines, saves it and loads it again:
//                     "RAGGRUPPATO <lines>"
//   conto             closes the bill of the table (a receipt, not printed) and releases
//                     the table: "CHIUSO <sale>"; when handheld lines arrived for it, the
//                     order is saved and loaded again, as the order screen does, and the
//                     table kept: "RIFIUTATO <lines>"
//   dividi T          claims table T and opens its split bill: "DIVIDI <rows to pay>"
//   paga              bills every row still to pay as one step bill (a receipt, not
//                     printed): "PAGATO <sale>" when the table was freed, the split left
//                     and the table released; "APERTA <rows to pay>" when the split goes
//                     on, with " AVVISATO" when the cashier was told of handheld lines
//   lascia            leaves the split ("Annulla") and releases the table: "LASCIATO"
//   tieni S D         claims tables S and D, as the move dialog does: "TENUTI"
//   sposta S D        moves every line of S's order to D and releases them: "SPOSTATO"
// At start it prints "PRONTO <till> <temporary database file>". "ERROR <text>" on failure.
POS_HELPER_ROLE(stazione)
{
    ProgramFolder::init(arguments, QStringLiteral("Tessarino"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ProgramIni ini;
    SetSessionPrivateDir(TestSupport::session(), TouchIni::GetPrivateDir(ini));
    TDmDatabase databases {TestSupport::session()};
    Database *cuvo = databases.DbCuvo();
    TouchIniOrderSettings settings(ini);
    ScriptedOrderUi ui;
    const int cassa = settings.Cassa();
    TDmTouchLookup lookup(cuvo, settings);
    TDmTouchTables tables(
        {databases.DbTouch(), cuvo, databases.DbCuvoTemp(), databases.DbCuvoProva()}, lookup,
        settings, ui);
    TDmModificaTavolo numeri(cuvo);
    numeri.SetPostazione(cassa);
    TDmOpenOrder store(ini, tables, lookup, *cuvo, numeri, cassa);
    tables.SetOrderStore(&store);
    TouchTableLock lock(numeri);
    TestBillStore sondeo(databases.DbCuvoProva(), false);
    FixedRegistrationSettings registrazione;
    TDmRegistraVendita registra(tables, lookup, store, sondeo, registrazione, ui);
    NoRoomsUi roomsUi;
    TDmSaleTouch rooms(*cuvo, numeri, cassa, roomsUi);
    TDmContiDivisi divisi(*cuvo, tables, rooms);
    // The bill window of each part: closed at once with a receipt, not printed.
    struct Conti : ContiDivisiUi {
        TDmRegistraVendita &registra;
        QStringList messaggi;
        explicit Conti(TDmRegistraVendita &r)
            : registra(r)
        {
        }
        ModalResult Messaggio(TouchMessageKind, const QString &text) override
        {
            messaggi << text;
            return mrOk;
        }
        void Beep() override { }
        ModalResult ShowDouble(double &, const QString &, const QString &) override
        {
            return mrCancel;
        }
        ModalResult ShowNumero(int &, const QString &, const QString &) override
        {
            return mrCancel;
        }
        ModalResult ApriConto(TFieldsVenditat &parte, const ContoApertura &a) override
        {
            parte.TIPODOCUMENTO = QStringLiteral("RI");
            registra.ChiusuraOperazioneNorm(false, false, 0, parte, a.tavolo, QString());
            return mrOk;
        }
        void AttendiStampa() override { }
    } conti(registra);
    ContiDivisiModel split(divisi, tables, store, conti);
    TestSupport::say(
        "PRONTO " + QByteArray::number(cassa) + ' ' + databases.DbCuvoTemp()->filePath().toUtf8());

    const auto righe = [&tables] {
        tables.TtMComandaTouch().refresh();
        return QByteArray::number(tables.TtMComandaTouch().recordCount());
    };
    TFieldsVenditat bill;
    int course = 0;
    int tavolo = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList cmd
            = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cmd.isEmpty())
            continue;
        try {
            const bool prendi = cmd.at(0) == QLatin1String("prendi");
            if ((prendi || cmd.at(0) == QLatin1String("apri")) && cmd.size() == 2) {
                bool preso = lock.BloccaTavolo(cmd.at(1).toInt());
                QElapsedTimer attesa;
                attesa.start();
                while (prendi && !preso && attesa.elapsed() < 30000) {
                    // Watched through the claims, without the lock row; claimed once free.
                    while (numeri.TavoloBloccato(cmd.at(1).toInt()) && attesa.elapsed() < 30000)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    preso = lock.BloccaTavolo(cmd.at(1).toInt());
                }
                if (!preso) {
                    TestSupport::say("OCCUPATO");
                    continue;
                }
                tavolo = cmd.at(1).toInt();
                bill = TFieldsVenditat();
                bool modified = false;
                store.CaricaComandaTavolo(bill, course, tavolo, modified);
                TestSupport::say("APERTO " + righe());
            } else if (cmd.at(0) == QLatin1String("aggiungi") && cmd.size() == 4) {
                const double qta = cmd.at(2).toDouble();
                const double prezzo = cmd.at(3).toDouble();
                addOrderElement(tables, course, cmd.at(1), 1, qta, prezzo, 1);
                bill.IMPORTO += qta * prezzo;
                TestSupport::say("OK " + righe());
            } else if (cmd.at(0) == QLatin1String("piglia") && cmd.size() == 2) {
                TestSupport::say(store.PrendiRighePalmari(cmd.at(1).toInt()) ? "PRESE" : "NESSUNA");
            } else if (cmd.at(0) == QLatin1String("salva")) {
                QString stato;
                store.SalvaComanda(bill, tavolo, stato, false, false);
                if (!lock.SbloccaTavolo())
                    throw OperationError(QStringLiteral("sblocco del tavolo non riuscito"));
                TestSupport::say("SALVATO " + QByteArray::number(bill.PROGRESSIVO));
            } else if (cmd.at(0) == QLatin1String("raggruppa")) {
                QString stato;
                store.RaggruppaESalvaComanda(bill, tavolo, stato);
                bool prese = false;
                course = 0;
                store.CaricaComandaTavolo(bill, course, tavolo, prese);
                TestSupport::say("RAGGRUPPATO " + righe());
            } else if (cmd.at(0) == QLatin1String("conto")) {
                bill.TIPODOCUMENTO = QStringLiteral("RI");
                bill.IMPORTONETTO = bill.IMPORTO;
                try {
                    registra.ChiusuraOperazioneNorm(false, false, 0, bill, tavolo, QString());
                } catch (const ERighePalmari &) {
                    QString stato;
                    store.SalvaComanda(bill, tavolo, stato, false, false);
                    bool prese = false;
                    course = 0;
                    store.CaricaComandaTavolo(bill, course, tavolo, prese);
                    TestSupport::say("RIFIUTATO " + righe());
                    continue;
                }
                if (!lock.SbloccaTavolo())
                    throw OperationError(QStringLiteral("sblocco del tavolo non riuscito"));
                TestSupport::say("CHIUSO " + QByteArray::number(bill.PROGRESSIVO));
            } else if (cmd.at(0) == QLatin1String("dividi") && cmd.size() == 2) {
                if (!lock.BloccaTavolo(cmd.at(1).toInt())) {
                    TestSupport::say("OCCUPATO");
                    continue;
                }
                tavolo = cmd.at(1).toInt();
                tables.contiDivisi = true;
                TFieldsVenditat conto;
                InitFieldsVenditat(conto, false);
                split.Imposta(conto, tavolo);
                TestSupport::say(
                    "DIVIDI " + QByteArray::number(qsizetype(split.Restante().size())));
            } else if (cmd.at(0) == QLatin1String("paga")) {
                conti.messaggi.clear();
                split.SpostaTutto();
                const int esito = split.BtnOkClick();
                if (esito == ContiDivisiModel::Aperta) {
                    const bool avvisato
                        = conti.messaggi.contains(ContiDivisiModel::RighePalmariArrivate(tavolo));
                    TestSupport::say("APERTA "
                        + QByteArray::number(qsizetype(split.Restante().size()))
                        + (avvisato ? " AVVISATO" : ""));
                    continue;
                }
                tables.contiDivisi = false;
                if (!lock.SbloccaTavolo())
                    throw OperationError(QStringLiteral("sblocco del tavolo non riuscito"));
                TestSupport::say(esito == ContiDivisiModel::TuttoPagato
                        ? "PAGATO " + QByteArray::number(registra.NumeroVendita())
                        : "ESITO " + QByteArray::number(esito));
            } else if (cmd.at(0) == QLatin1String("lascia")) {
                (void)split.Annulla();
                tables.contiDivisi = false;
                if (!lock.SbloccaTavolo())
                    throw OperationError(QStringLiteral("sblocco del tavolo non riuscito"));
                TestSupport::say("LASCIATO");
            } else if (cmd.at(0) == QLatin1String("tieni") && cmd.size() == 3) {
                TestSupport::say(lock.BloccaTavolo(cmd.at(1).toInt(), cmd.at(2).toInt())
                        ? "TENUTI"
                        : "OCCUPATO");
            } else if (cmd.at(0) == QLatin1String("sposta") && cmd.size() == 3) {
                const int sorgente = cmd.at(1).toInt();
                std::vector<RigaDaSpostare> tutte;
                QSqlQuery q = cuvo->exec(
                    QStringLiteral(
                        "SELECT d.RIGA, d.QTAORDINATA FROM TempVenditad d JOIN T_tavolo t "
                        "ON t.NR_OP_PROGRESSIVO = d.PROGRESSIVO WHERE t.ID = :T "
                        "AND d.FRAZIONAMENTO = 0 ORDER BY d.RIGA"),
                    {{QStringLiteral("T"), sorgente}});
                while (q.next())
                    tutte.push_back({q.value(QStringLiteral("RIGA")).toInt(),
                        q.value(QStringLiteral("QTAORDINATA")).toDouble()});
                rooms.SpostaComanda(sorgente, cmd.at(2).toInt(), tutte);
                if (!lock.SbloccaTavolo())
                    throw OperationError(QStringLiteral("sblocco del tavolo non riuscito"));
                TestSupport::say("SPOSTATO");
            } else {
                TestSupport::say("ERROR comando sconosciuto: " + QByteArray::fromStdString(line));
            }
        } catch (const std::exception &e) {
            TestSupport::say(QByteArray("ERROR ") + e.what());
        }
    }
    return 0;
}

// The rooms screen of a station as the bus reaches it (see Sala); at start "PRONTO".
POS_HELPER_ROLE(sala)
{
    Q_UNUSED(arguments);
    QCoreApplication &app = *QCoreApplication::instance();
    const quint32 msg = TableChange::messageId();
    BusWindow finestra(TableChange::SaleTouchClass);
    QObject::connect(
        &finestra, &BusWindow::messagePosted, &app, [msg](quint32 m, qint64 wParam, qint64 lParam) {
            if (m != msg)
                return;
            const TableChange::TableState stato = TableChange::unpackTableState(lParam);
            TestSupport::say(QStringLiteral("TAVOLO %1 %2 %3")
                                 .arg(wParam)
                                 .arg(stato.stateCode)
                                 .arg(stato.covers)
                                 .toUtf8());
        });
    TestSupport::say(finestra.isRegistered() ? "PRONTO" : "ERROR finestra non registrata");
    // Ends with its standard input.
    return execUntilStdinEnds();
}

POS_INSTANTIATE_ON_ENGINES(SaleStationsTest);

} // namespace

namespace {

// A map of a station as it repaints itself without notices: started with --dir
// STATION_FOLDER, it reads the tables' state as the rooms screen does (TavoliWatch) and
// writes "TAVOLO <table> <state letter> <covers>" for each change it sees; at start
// "PRONTO". Ends with its standard input.
POS_HELPER_ROLE(mappa)
{
    ProgramFolder::init(arguments, QStringLiteral("Tessarino"));
    ProgramIni ini;
    SetSessionPrivateDir(TestSupport::session(), TouchIni::GetPrivateDir(ini));
    TDmDatabase databases {TestSupport::session()};
    Database *cuvo = databases.DbCuvo();
    TDmModificaTavolo numeri(cuvo);
    NoRoomsUi roomsUi;
    TDmSaleTouch rooms(*cuvo, numeri, 2, roomsUi);
    TavoliWatch watch([&rooms] { return rooms.StatiTavoli(); });
    QObject::connect(&watch, &TavoliWatch::cambiato, [](const StatoTavolo &s) {
        TestSupport::say(
            QStringLiteral("TAVOLO %1 %2 %3").arg(s.tavolo).arg(s.stato).arg(s.coperti).toUtf8());
    });
    watch.Avvia();
    TestSupport::say("PRONTO");
    return execUntilStdinEnds();
}

} // namespace
