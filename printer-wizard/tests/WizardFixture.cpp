/*
 * Gives each test a fresh copy of the demo venue in a temporary folder and points the shared
 * session at that copy's dbengine.ini. File names resolve inside the copy, golden names in the
 * compile-time PRELVO_GOLDEN folder.
 */
#include "WizardFixture.h"

#include "DemoVenueCopy.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void WizardFixture::SetUp()
{
    venue = dir.filePath(QStringLiteral("venue"));
    const TestSupport::DemoVenueCopy copy(venue);
    copy.makeProgramFolder(QStringLiteral("Prelvo"));
    TestSupport::session().setConfigFileName(path(QStringLiteral("dbengine.ini")));
}

void WizardFixture::TearDown()
{
    // The session outlives the test, so it must not keep a path into the folder removed with dir.
    TestSupport::session().setConfigFileName(QString());
}

QString WizardFixture::path(const QString &relative) const
{
    return QDir(venue).filePath(relative);
}

QByteArray WizardFixture::read(const QString &relative) const
{
    return TestSupport::readFile(path(relative));
}

void WizardFixture::write(const QString &relative, const QByteArray &bytes) const
{
    TestSupport::writeFile(path(relative), bytes);
}

QString WizardFixture::golden(const QString &name) const
{
    return QStringLiteral(PRELVO_GOLDEN "/") + name;
}
