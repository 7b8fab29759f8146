#include "WizardFixture.h"

#include "DemoVenue.h"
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
    // A venue of its own: the demo's INI files name their folders by absolute paths.
    DemoVenue(venue).create();
    ProgramFolder::setPath(venue);
    ProgramFolder::setProgramName(QStringLiteral("Prelvo"));
    TestSupport::session().setConfigFileName(path(QStringLiteral("dbengine.ini")));
    ResetApplicationIni();
}

void WizardFixture::TearDown()
{
    ResetApplicationIni();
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
