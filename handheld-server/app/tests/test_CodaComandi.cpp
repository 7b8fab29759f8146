// The queue of handheld commands and the yield before each one.
#include "CodaComandi.h"
#include "TWnMonitor.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Serves events for a while from inside a command, as a wait for a lock or a
// printer does.
void servi(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Registro {
    QStringList passi;
    int attivi = 0;
    int massimo = 0;
    CodaComandi::Comando comando(const QString &nome, int attesaMs)
    {
        return [this, nome, attesaMs] {
            massimo = qMax(massimo, ++attivi);
            passi << nome + QLatin1Char('+');
            servi(attesaMs);
            passi << nome + QLatin1Char('-');
            --attivi;
        };
    }
};

} // namespace

TEST(CodaComandi, OneAtATimeInArrivalOrderEvenWhenACommandServesEvents)
{
    Registro r;
    CodaComandi coda([] { TWnMonitor::AttesaMessaggi(1, 0); });
    coda.Accoda(r.comando("a", 80));
    // b and c arrive while a waits inside: they run after it, in their order.
    QTimer::singleShot(20, [&] {
        coda.Accoda(r.comando("b", 0));
        coda.Accoda(r.comando("c", 30));
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return r.passi.size() == 6; }));
    EXPECT_EQ(r.passi, QStringList({"a+", "a-", "b+", "b-", "c+", "c-"}));
    EXPECT_EQ(r.massimo, 1);
    EXPECT_FALSE(coda.InCorso());
    EXPECT_EQ(coda.InAttesa(), 0);
}

TEST(CodaComandi, ClosingWaitsForTheRunningCommandAndDropsTheWaitingOnes)
{
    Registro r;
    CodaComandi coda({});
    bool chiusa = false;
    coda.Accoda(r.comando("a", 60));
    coda.Accoda(r.comando("b", 0));
    QTimer::singleShot(20, [&] {
        coda.Chiudi([&] {
            // Runs once a has ended.
            EXPECT_EQ(r.passi, QStringList({"a+", "a-"}));
            chiusa = true;
        });
        coda.Accoda(r.comando("c", 0));
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return chiusa; }));
    servi(50);
    EXPECT_EQ(r.passi, QStringList({"a+", "a-"}));

    // Closed while idle: at once.
    CodaComandi ferma({});
    bool subito = false;
    ferma.Chiudi([&] { subito = true; });
    EXPECT_TRUE(subito);
}

TEST(CodaComandi, TheYieldServesWhatIsPendingAndStopsAtTheFirstEmptyRound)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    servi(20);
    int giri = 0;
    const auto conta
        = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++giri; });
    int serviti = 0;
    for (int i = 0; i < 3; ++i)
        QTimer::singleShot(0, [&] { ++serviti; });
    TWnMonitor::AttesaMessaggi(1, 0);
    EXPECT_EQ(serviti, 3);
    EXPECT_LT(giri, 50) << "not 10001 rounds";

    // Work that never runs out still ends the yield, after 10001 rounds at most.
    int ripetuti = 0;
    std::function<void()> ancora = [&] {
        ++ripetuti;
        QTimer::singleShot(0, ancora);
    };
    QTimer::singleShot(0, ancora);
    giri = 0;
    TWnMonitor::AttesaMessaggi(0, 1);
    EXPECT_LE(giri, 1001);
    EXPECT_GT(ripetuti, 0);
    QObject::disconnect(conta);
    ancora = [] {};
    servi(20);
}

TEST(CodaComandi, GroupableCommandsQueuedTogetherRunAsOneGroupUpToItsBound)
{
    QStringList passi;
    CodaComandi coda([] { TWnMonitor::AttesaMessaggi(1, 0); });
    coda.setGruppo([&] { passi << "("; }, [&] { passi << ")"; }, 3, 10000);
    auto comando = [&](const QString &nome) { return [&passi, nome] { passi << nome; }; };
    // Queued before the worker runs: a, b, c, d groupable, e not, f groupable.
    for (const char *nome : {"a", "b", "c", "d"})
        coda.Accoda(comando(nome), true);
    coda.Accoda(comando("e"));
    coda.Accoda(comando("f"), true);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !coda.InCorso() && coda.InAttesa() == 0; }));
    // At most three a group; a command that is not groupable runs alone.
    EXPECT_EQ(passi.join(QString()), "(abc)(d)e(f)");
}

TEST(CodaComandi, AGroupTakesTheConnectionsInTurnKeepingEachOnesOrder)
{
    // Three handhelds, each sending its next command as soon as a group has
    // answered its last; the texts read together are queued in connection
    // order, as sockets are served. Groups hold two commands: the group's cut
    // must not fall on the same connections every time.
    CodaComandi coda([] { TWnMonitor::AttesaMessaggi(1, 0); });
    QList<int> serviti;
    QList<int> nelGruppo;
    QMap<int, int> contati;
    QMap<int, QList<int>> passiDi;
    int inviati = 0;
    std::function<void(int)> invia = [&](int connessione) {
        const int passo = ++inviati;
        coda.Accoda(
            [&, connessione, passo] {
                nelGruppo << connessione;
                passiDi[connessione] << passo;
                ++contati[connessione];
            },
            true, connessione);
    };
    coda.setGruppo([&] { nelGruppo.clear(); },
        [&] {
            QList<int> risposti = nelGruppo;
            std::sort(risposti.begin(), risposti.end());
            serviti << risposti;
            if (serviti.size() < 60)
                for (int connessione : risposti)
                    invia(connessione);
        },
        2, 1000000);
    for (int connessione : {1, 2, 3})
        invia(connessione);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !coda.InCorso() && coda.InAttesa() == 0; }));
    for (int connessione : {1, 2, 3}) {
        EXPECT_GE(contati.value(connessione), 20) << connessione;
        EXPECT_LE(contati.value(connessione), 21) << connessione;
        QList<int> ordinati = passiDi.value(connessione);
        std::sort(ordinati.begin(), ordinati.end());
        EXPECT_EQ(passiDi.value(connessione), ordinati) << connessione;
    }

    // A command that is not groupable closes the run: the commands behind it
    // wait for it, whatever their connection's turn.
    QStringList passi;
    CodaComandi barriera([] { TWnMonitor::AttesaMessaggi(1, 0); });
    barriera.setGruppo([&] { passi << "("; }, [&] { passi << ")"; }, 10, 1000000);
    auto comando = [&](const QString &nome) { return [&passi, nome] { passi << nome; }; };
    barriera.Accoda(comando("3a"), true, 3);
    barriera.Accoda(comando("1a"), true, 1);
    barriera.Accoda(comando("3b"), true, 3);
    barriera.Accoda(comando("2x"), false, 2);
    barriera.Accoda(comando("1b"), true, 1);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return !barriera.InCorso() && barriera.InAttesa() == 0; }));
    // The first group starts its turn from connection 0: 1 before 3, 3's own
    // commands in their order.
    EXPECT_EQ(passi.join(QString()), "(1a3a3b)2x(1b)");
}
