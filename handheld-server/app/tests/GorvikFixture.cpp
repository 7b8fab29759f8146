#include "GorvikFixture.h"

#include "Database.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>

void GorvikFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_busDir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Gorvik"));
    LocalBus::setFolder(m_busDir.path());
}

void GorvikFixture::TearDown()
{
    LocalBus::setFolder({});
}

void GorvikFixture::writeIni(const QByteArray &text)
{
    TestSupport::writeFile(file(QStringLiteral("Gorvik.ini")), text);
}

void GorvikFixture::createVenue()
{
    TestSupport::TempAliases::createVenueIn(TestSupport::session(), m_dir.path());
}

bool GorvikFixture::waitFor(const std::function<bool()> &pred, int ms)
{
    return TestSupport::waitFor(pred, ms);
}
