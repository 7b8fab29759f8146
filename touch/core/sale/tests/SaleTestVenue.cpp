/*
 * Prepares a venue folder for one test and points the process-wide program folder and session at
 * it. The setters write to the files on disk and do not touch m_ini, so a test that has already
 * read its settings assigns a new ProgramIni to ini().
 */
#include "SaleTestVenue.h"

#include "DbEngineConfig.h"
#include "DemoVenueCopy.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QLocale>

SaleTestVenue::SaleTestVenue()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The copy comes first, as the session's configuration file is one of the files it makes.
    TestSupport::DemoVenueCopy venue(path());
    ProgramFolder::setPath(path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
}

SaleTestVenue::~SaleTestVenue() = default;

void SaleTestVenue::setSale(const QString &section, const QString &key, const QString &value)
{
    IniFile(file(QStringLiteral("Tessarino.ini"))).writeString(section, key, value);
}

void SaleTestVenue::setBackOffice(const QString &section, const QString &key, const QString &value)
{
    IniFile(file(QStringLiteral("Cuvodesk.ini"))).writeString(section, key, value);
}

void SaleTestVenue::setEngine(const QString &key, const QString &value)
{
    DbEngineConfig(file(QStringLiteral("dbengine.ini"))).setEngineSetting(key, value);
}
