#include "ZelvarFixture.h"

#include "Database.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QTcpServer>

void ZelvarFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_busDir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Zelvar"));
    LocalBus::setFolder(m_busDir.path());
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void ZelvarFixture::TearDown()
{
    QDir::setCurrent(m_oldCurrent);
    LocalBus::setFolder({});
}

void ZelvarFixture::writeIni(const QByteArray &text)
{
    TestSupport::writeFile(file(QStringLiteral("Zelvar.ini")), text);
}

void ZelvarFixture::createVenue()
{
    const auto created
        = TestSupport::TempAliases::createVenueIn(TestSupport::session(), m_dir.path());
    Database &db = *created;
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI, NR_POSTI_UNIONE, "
                           "FL_TIPOCONTO) VALUES (12, 'U', 4, 10, 3)"));
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI) VALUES (13, 'CT', 2)"));
}

bool ZelvarFixture::waitFor(const std::function<bool()> &pred, int ms)
{
    return TestSupport::waitFor(pred, ms);
}

quint16 ZelvarFixture::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
