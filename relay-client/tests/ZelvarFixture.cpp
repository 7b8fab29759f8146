/*
 * Gives a test its program folder as the current folder and, on request, a small database and a
 * free port.
 */
#include "ZelvarFixture.h"

#include "Database.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QTcpServer>

ZelvarFixture::ZelvarFixture()
    : ProgramFolderFixture(QStringLiteral("Zelvar"))
{
}

void ZelvarFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    // A fatal failure in the base only returns from the base's SetUp, so it has to be checked
    // before going on.
    if (HasFatalFailure())
        return;
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void ZelvarFixture::TearDown()
{
    QDir::setCurrent(m_oldCurrent);
    ProgramFolderFixture::TearDown();
}

void ZelvarFixture::createVenue()
{
    const auto created
        = TestSupport::TempAliases::createVenueIn(TestSupport::session(), m_dir.path());
    Database &db = *created;
    // Table 12 has joined seats and 13 leaves them out, so the packed state is tested with and
    // without them.
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI, NR_POSTI_UNIONE, "
                           "FL_TIPOCONTO) VALUES (12, 'U', 4, 10, 3)"));
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI) VALUES (13, 'CT', 2)"));
}

quint16 ZelvarFixture::freePort()
{
    // Port 0 lets the system choose; the probe closes on return, which frees the port for the
    // caller.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
