/*
 * Brings up the handheld server inside the test process, on a copy of the demo venue, and talks to
 * it over loopback sockets. SetUp builds the parts on one another and TearDown releases them; the
 * helpers between connect a client, send a text and collect the reply. Client and server work
 * through the same event loop, so the helpers wait by serving events: a blocking read would keep
 * the server from answering.
 */
#include "ProtocolFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TDmImportComande.h"
#include "TDmOperazioniPalmare.h"
#include "TProtocolloPalmari.h"
#include "TWnMonitor.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

void ProtocolFixture::SetUp()
{
    GorvikFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it is checked here
    // before anything is built on its folder.
    if (HasFatalFailure())
        return;
    TestSupport::DemoVenueCopy venue(m_dir.path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    // Port 0 lets the system pick a free port, which connetti() reads back from the listening
    // socket. The lines of generale() come last so that they fall under [Generale].
    writeIni("[Palmare]\nPortaTcp=0\n[Client]\nPortClient=0\nAggiornaClient=0\n"
             "[Generale]\nPrivateDir=PrivataGorvik\nGestioneHotel=1\n"
        + generale());
    // The order matters: op takes a reference to dm, and protocollo takes references to the other
    // three.
    dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
    monitor = std::make_unique<TWnMonitor>(settings);
    dm->setTableMessageId(monitor->tableMessageId());
    dm->setLog([this](ListaMonitor lista, const QString &riga) { monitor->Log(lista, riga); });
    op = std::make_unique<TDmOperazioniPalmare>(*dm);
    op->setAvviso([this](const QString &t) { avvisi << t; });
    protocollo = std::make_unique<TProtocolloPalmari>(*monitor, *dm, *op);
    protocollo->Installa();
    ASSERT_TRUE(monitor->SocketPalm().isListening());
    // The demo venue ships a few closed sales to invoice; these tests count the sales
    // their handhelds close, so they start with none.
    for (const char *t : {"M_Varianti", "Venditad", "Venditat"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

void ProtocolFixture::TearDown()
{
    // Released before the objects it refers to; likewise op goes before dm.
    protocollo.reset();
    op.reset();
    monitor.reset();
    dm.reset();
    GorvikFixture::TearDown();
}

Database &ProtocolFixture::db()
{
    return dm->DBIMPORTCOMANDE();
}

bool ProtocolFixture::waitFor(const std::function<bool()> &pred, int ms)
{
    return TestSupport::waitFor(pred, ms);
}

void ProtocolFixture::pump(int ms)
{
    // The condition is never true, so the wait lasts the whole time while events are served.
    waitFor([] { return false; }, ms);
}

std::unique_ptr<QTcpSocket> ProtocolFixture::connetti()
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QHostAddress::LocalHost, monitor->SocketPalm().serverPort());
    EXPECT_TRUE(waitFor([&] { return s->state() == QAbstractSocket::ConnectedState; }));
    return s;
}

QString ProtocolFixture::chiedi(QTcpSocket &s, const QString &testo)
{
    s.write(testo.toLatin1());
    s.flush();
    if (!waitFor([&] { return s.bytesAvailable() > 0; }))
        return QStringLiteral("<nessuna risposta>");
    // Replies of one message may come in more than one write.
    QByteArray risposta;
    QElapsedTimer quiete;
    quiete.start();
    // Each piece restarts the 150 ms of silence: pieces at 0, 100 and 200 ms are joined, and the
    // call returns at about 350 ms.
    while (quiete.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (s.bytesAvailable() > 0) {
            risposta += s.readAll();
            quiete.restart();
        }
    }
    return QString::fromLatin1(risposta);
}

QString ProtocolFixture::invia(QTcpSocket &s, const QString &testo)
{
    s.write(testo.toLatin1());
    s.flush();
    // A text with no answer: give the server time to handle it.
    pump(800);
    return QString::fromLatin1(s.readAll());
}

std::unique_ptr<QTcpSocket> ProtocolFixture::palmare(const QString &nome)
{
    auto s = connetti();
    EXPECT_EQ(chiedi(*s, QStringLiteral("USER") + nome), nome);
    return s;
}

QVariant ProtocolFixture::valore(const QString &sql)
{
    return SqlHelpers::primo(db(), sql);
}

void ProtocolFixture::exec(const QString &sql)
{
    db().exec(sql);
}
