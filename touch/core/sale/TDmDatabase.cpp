/*
 * Owns the database connections of one session and hands them out by accessor or by name. Openings
 * go through openOne, which records the alias, so the list shows the order in which connections
 * were really made; the configuration database joins it only when first asked for.
 */
#include "TDmDatabase.h"

#include "Catalogue.h"
#include "Database.h"

TDmDatabase::TDmDatabase(Session &session, QObject *parent)
    : QObject(parent)
    , m_touch(std::make_unique<Database>(session))
    , m_cuvo(std::make_unique<Database>(session))
    , m_temp(std::make_unique<Database>(session))
    , m_prova(std::make_unique<Database>(session))
    , m_config(std::make_unique<Database>(session))
{
    for (Database *db : {m_touch.get(), m_cuvo.get(), m_temp.get(), m_prova.get()})
        db->close();
    openOne(*m_touch, Alias::Tap);
    openOne(*m_cuvo, Alias::Mat);
    openOne(*m_temp, Alias::Temp);
    openOne(*m_prova, Alias::Prova);
}

TDmDatabase::~TDmDatabase() = default;

void TDmDatabase::openOne(Database &db, const char *alias)
{
    // Opened before it is recorded: an alias whose opening throws does not enter the list.
    db.open(QLatin1String(alias));
    m_opened << QLatin1String(alias);
}

Database *TDmDatabase::DbCuvoConfig()
{
    // Later calls reuse the open connection; if it was closed meanwhile, it is opened and recorded
    // again.
    if (!m_config->isOpen())
        openOne(*m_config, Alias::Config);
    return m_config.get();
}

Database *TDmDatabase::database(const QString &databaseName)
{
    // The name is upper-cased first, so the literals below must stay in capitals to match.
    const QString n = databaseName.toUpper();
    if (n == QLatin1String("TRTOUCH"))
        return DbTouch();
    if (n == QLatin1String("CUVORO"))
        return DbCuvo();
    if (n == QLatin1String("TRCUVOTEMP"))
        return DbCuvoTemp();
    if (n == QLatin1String("TRCUVOPROVA"))
        return DbCuvoProva();
    if (n == QLatin1String("TRCUVOCONFIG"))
        return DbCuvoConfig();
    return nullptr;
}
