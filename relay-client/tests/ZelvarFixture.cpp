#include "ZelvarFixture.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "SchemaBuilder.h"
#include "Session.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTcpServer>
#include <QThread>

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
    const QString ini = file(QStringLiteral("dbengine.ini"));
    AliasParams p;
    p.name = QStringLiteral("CUVOMATEURO");
    p.driver = DriverKind::Sqlite;
    p.path = file(QStringLiteral("data"));
    QDir().mkpath(p.path);
    DbEngineConfig(ini).addAlias(p);
    Session::instance().setConfigFileName(ini);
    Database db;
    db.open(p.name);
    createSchema(db.connection(), p.name);
    db.invalidateSchemaCache();
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI, NR_POSTI_UNIONE, "
                           "FL_TIPOCONTO) VALUES (12, 'U', 4, 10, 3)"));
    db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI) VALUES (13, 'CT', 2)"));
}

bool ZelvarFixture::waitFor(const std::function<bool()> &pred, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

quint16 ZelvarFixture::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
