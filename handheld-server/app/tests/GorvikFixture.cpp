#include "GorvikFixture.h"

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
#include <QThread>

void GorvikFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_busDir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Gorvik"));
    LocalBus::setFolder(m_busDir.path());
    ResetApplicationIni();
    SetIniMessageSink(&m_recorder);
}

void GorvikFixture::TearDown()
{
    ResetApplicationIni();
    SetIniMessageSink(nullptr);
    LocalBus::setFolder({});
}

void GorvikFixture::writeIni(const QByteArray &text)
{
    TestSupport::writeFile(file(QStringLiteral("Gorvik.ini")), text);
    ResetApplicationIni();
}

void GorvikFixture::createVenue()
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
}

bool GorvikFixture::waitFor(const std::function<bool()> &pred, int ms)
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
