#include "GorvikFixture.h"

#include "Database.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>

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
