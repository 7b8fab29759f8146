/*
 * Builds the databases of a sale station on temporary aliases, or joins those another process
 * made. Both ways set the shared session's configuration file and private directory first, because
 * the databases are then opened by alias through that session.
 */
#include "SaleStation.h"

#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "Session.h"

#include <QFileInfo>

namespace TestSupport {

SaleStation::SaleStation(DriverKind driver, const QString &privateDir)
    : m_aliases(driver)
{
    m_aliases.useInSession(session());
    session().setPrivateDir(m_aliases.filePath(privateDir));
    for (const char *alias : {Alias::Tap, Alias::Mat, Alias::Prova})
        m_aliases.add(QLatin1String(alias));
    m_touch = TempAliases::create(session(), QLatin1String(Alias::Tap));
    m_cuvo = TempAliases::create(session(), QLatin1String(Alias::Mat));
    m_prova = TempAliases::create(session(), QLatin1String(Alias::Prova));
}

// The driver comes from the ini's own entry, and the folder given keeps m_aliases from making a
// temporary one. No alias is added here, so m_aliases has no schema to drop at the end.
SaleStation::SaleStation(Joined, const QString &iniFile, const QString &privateDir)
    : m_aliases(DbEngineConfig(iniFile).alias(QLatin1String(Alias::Mat)).driver,
        QFileInfo(iniFile).absolutePath())
{
    session().setConfigFileName(iniFile);
    session().setPrivateDir(privateDir);
    m_touch = TempAliases::open(session(), QLatin1String(Alias::Tap));
    m_cuvo = TempAliases::open(session(), QLatin1String(Alias::Mat));
    m_prova = TempAliases::open(session(), QLatin1String(Alias::Prova));
}

std::unique_ptr<SaleStation> SaleStation::join(const QString &iniFile, const QString &privateDir)
{
    return std::unique_ptr<SaleStation>(new SaleStation(Joined {}, iniFile, privateDir));
}

SaleStation::~SaleStation()
{
    // Connections go before m_aliases, whose destructor drops the schemas they use.
    close();
}

Database &SaleStation::temp()
{
    if (!m_temp) {
        m_temp = std::make_unique<Database>(session());
        openTempDatabase(*m_temp);
    }
    return *m_temp;
}

void SaleStation::close()
{
    m_temp.reset();
    m_prova.reset();
    m_cuvo.reset();
    m_touch.reset();
}

} // namespace TestSupport
