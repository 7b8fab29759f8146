// Handheld load: 50 simulated handhelds on loopback, each sending orders to a
// table of its own as fast as the protocol allows (order text, checksum,
// "OK", "NEXT") for 10 s, against the server on a demo venue. Reports orders
// per second, the 99th percentile and the slowest order-to-"NEXT" time, and the
// fairness: the order counts of the least and the most served handheld; on
// SQLite, and on PostgreSQL when POS_PG_PORT is set; on the empty demo venue
// (year:0) and on the venue after a year of trading (year:1). The year's
// T_Errors lines name no table: the server takes them over with its first
// order, as it would on a real venue, before the timing starts
// (preparazione_s).
//
// Targets: at least 200 orders a second, p99 under 250 ms, the least served
// handheld within a factor 2 of the most served.
#include "Database.h"
#include "DemoVenue.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "TDmOperazioniPalmare.h"
#include "TMultiConnessione.h"
#include "TProtocolloPalmari.h"
#include "TWnMonitor.h"
#include "TempAliases.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Palmari = 50;
constexpr int DurataMs = 10000;

struct Risultato {
    int ordini = 0;
    std::vector<qint64> tempiNs; // order to "NEXT", one per order
    int errori = 0;
};

// One handheld: blocking socket in its own thread.
void palmare(quint16 porta, int indice, qint64 fine, Risultato &r, int massimo = -1)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    if (!s.waitForConnected(5000)) {
        ++r.errori;
        return;
    }
    // The first order of a run may take over a long T_Errors history.
    const int attesaMs = massimo > 0 ? 600000 : 30000;
    auto chiedi = [&s, attesaMs](const QByteArray &testo) {
        s.write(testo);
        s.flush();
        return s.waitForReadyRead(attesaMs) ? s.readAll() : QByteArray();
    };
    const QByteArray nome = "TESSARO" + QByteArray::number(indice % 5 + 1);
    if (chiedi("USER" + nome) != nome) {
        ++r.errori;
        return;
    }
    QElapsedTimer orologio;
    orologio.start();
    int n = 0;
    while (QDateTime::currentMSecsSinceEpoch() < fine || (massimo > 0 && n < massimo)) {
        const QByteArray ordine = QByteArray::number(++n) + "|1001|T"
            + QByteArray::number(101 + indice) + "|A20|A75+2|";
        QElapsedTimer t;
        t.start();
        const QByteArray crc = chiedi("DATA::SEND" + ordine);
        if (crc != TMultiConnessione::GetChecksum(QString::fromLatin1(ordine)).toLatin1()
            || chiedi("DATA::SENDOK") != "NEXT") {
            ++r.errori;
            continue;
        }
        r.tempiNs.push_back(t.nsecsElapsed());
        ++r.ordini;
    }
    chiedi("CLOSE");
}

void carico(benchmark::State &state, bool postgres)
{
    const QByteArray pgPort = qgetenv("POS_PG_PORT");
    if (postgres && pgPort.isEmpty()) {
        state.SkipWithError("POS_PG_PORT non impostata");
        return;
    }
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    LocalBus::setFolder(dir.path() + QStringLiteral("/bus"));
    DemoVenue venue(dir.path());
    if (postgres) {
        const QString host = QString::fromLocal8Bit(qgetenv("POS_PG_HOST"));
        const QString user = QString::fromLocal8Bit(qgetenv("POS_PG_USER"));
        const QString nomeDb = QStringLiteral("bench_carico_%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(state.range(0));
        {
            QSqlDatabase pg
                = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
            pg.setHostName(host);
            pg.setPort(pgPort.toInt());
            pg.setUserName(user);
            pg.setDatabaseName(QStringLiteral("postgres"));
            if (!pg.open()) {
                state.SkipWithError("PostgreSQL non raggiungibile");
                return;
            }
            QSqlQuery(pg).exec(QStringLiteral("create database ") + nomeDb);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        venue.usePostgres(host, pgPort.toInt(), nomeDb, user);
    }
    venue.create();
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    QFile ini(dir.filePath(QStringLiteral("Gorvik.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Palmare]\r\nPortaTcp=0\r\n[Client]\r\nPortClient=0\r\n[Generale]\r\n"
              "PrivateDir=PrivataGorvik\r\n");
    ini.close();

    ProgramIni settings;
    auto dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
    const bool anno = state.range(0) != 0;
    state.SetLabel(VenueLabel(anno));
    if (anno)
        AddYearOfTrading(dm->DBIMPORTCOMANDE());
    auto monitor = std::make_unique<TWnMonitor>(settings);
    dm->setLog([&monitor](ListaMonitor lista, const QString &riga) { monitor->Log(lista, riga); });
    // As the program starts: a claim of an earlier run is released first.
    dm->ModificaTavolo().SbloccaTavolo(TDmModificaTavolo::Lato::Palmari);
    auto op = std::make_unique<TDmOperazioniPalmare>(*dm);
    auto protocollo = std::make_unique<TProtocolloPalmari>(*monitor, *dm, *op);
    protocollo->Installa();
    for (int i = 0; i < Palmari; ++i)
        dm->DBIMPORTCOMANDE().exec(
            QStringLiteral("insert into T_tavolo (ID, ID_SALA, NR_POSTI, "
                           "FL_STATO, FL_PARCHEGGIATO) values (:ID, 1, 4, 'L', 'N')"),
            {{QStringLiteral("ID"), 101 + i}});
    const quint16 porta = monitor->SocketPalm().serverPort();
    {
        // One order first, on its own: what the server does once at the start
        // (the T_Errors lines it finds, statements prepared) is not timed.
        QElapsedTimer preparazione;
        preparazione.start();
        Risultato r;
        std::atomic<bool> finito {false};
        std::thread primo([&] {
            palmare(porta, 0, 0, r, 1);
            finito = true;
        });
        while (!finito)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        primo.join();
        state.counters["preparazione_s"] = preparazione.elapsed() / 1000.0;
    }

    for (auto _ : state) {
        std::vector<Risultato> risultati(Palmari);
        std::atomic<int> finiti {0};
        const qint64 fine = QDateTime::currentMSecsSinceEpoch() + DurataMs;
        std::vector<std::thread> fili;
        QElapsedTimer durata;
        durata.start();
        for (int i = 0; i < Palmari; ++i)
            fili.emplace_back([&, i] {
                palmare(porta, i, fine, risultati[i]);
                ++finiti;
            });
        while (finiti < Palmari)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (auto &f : fili)
            f.join();
        Risultato totale;
        int minimo = std::numeric_limits<int>::max();
        int massimo = 0;
        for (const Risultato &r : risultati) {
            totale.ordini += r.ordini;
            totale.errori += r.errori;
            totale.tempiNs.insert(totale.tempiNs.end(), r.tempiNs.begin(), r.tempiNs.end());
            minimo = std::min(minimo, r.ordini);
            massimo = std::max(massimo, r.ordini);
        }
        std::sort(totale.tempiNs.begin(), totale.tempiNs.end());
        auto percentile = [&](double p) {
            if (totale.tempiNs.empty())
                return 0.0;
            const size_t i = std::min(totale.tempiNs.size() - 1,
                size_t(std::ceil(p * double(totale.tempiNs.size()))) - 1);
            return totale.tempiNs[i] / 1e6;
        };
        const double secondi = durata.elapsed() / 1000.0;
        state.counters["ordini"] = totale.ordini;
        state.counters["ordini_al_secondo"] = totale.ordini / secondi;
        state.counters["p99_ordine_NEXT_ms"] = percentile(0.99);
        state.counters["max_ordine_NEXT_ms"] = percentile(1.0);
        state.counters["palmare_min_ordini"] = minimo;
        state.counters["palmare_max_ordini"] = massimo;
        state.counters["equita_min_su_max"] = massimo > 0 ? double(minimo) / massimo : 0.0;
        state.counters["errori"] = totale.errori;
    }
    protocollo.reset();
    op.reset();
    monitor.reset();
    dm.reset();
}

void BM_CaricoPalmariSqlite(benchmark::State &state)
{
    carico(state, false);
}
void BM_CaricoPalmariPostgres(benchmark::State &state)
{
    carico(state, true);
}

// One run on the empty venue and one after a year of trading, on the wall clock.
void onBothVenues(benchmark::internal::Benchmark *b)
{
    b->ArgName("year")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_CaricoPalmariSqlite)->Apply(onBothVenues);
BENCHMARK(BM_CaricoPalmariPostgres)->Apply(onBothVenues);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gorvik"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
