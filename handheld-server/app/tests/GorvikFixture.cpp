/*
 * Prepares a program folder for tests that start the server as a separate program, and connects to
 * it as a handheld would.
 */
#include "GorvikFixture.h"

#include "Database.h"
#include "ProgramRun.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

GorvikFixture::GorvikFixture()
    : ProgramFolderFixture(QStringLiteral("Gorvik"))
{
}

void GorvikFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    QCoreApplication::setApplicationName(QStringLiteral("Gorvik"));
}

void GorvikFixture::createVenue()
{
    TestSupport::TempAliases::createVenueIn(TestSupport::session(), m_dir.path());
}

quint16 GorvikFixture::writeHandheldIni()
{
    // Listening on port 0 makes the system pick a free port; the probe is closed again so that the
    // server can bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    writeIni(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=0\n"
                            "[Generale]\nPrivateDir=PrivataGorvik\n")
                 .arg(port)
                 .toLatin1());
    return port;
}

bool GorvikFixture::connectHandheld(
    QTcpSocket &handheld, TestSupport::ProgramRun &gorvik, quint16 port)
{
    return waitFor(
               [&] {
                   // Drops the previous failed attempt, since a socket must be unconnected before
                   // connecting again.
                   handheld.abort();
                   handheld.connectToHost(QHostAddress::LocalHost, port);
                   // A server that has ended also stops the wait; the last isRunning turns that
                   // case into false.
                   return handheld.waitForConnected(200) || !gorvik.isRunning();
               },
               20000)
        && gorvik.isRunning();
}
