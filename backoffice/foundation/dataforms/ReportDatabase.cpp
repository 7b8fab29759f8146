/*
 * Picks the database to work on: the main one, or a second one opened under the given alias on
 * first need and reused by later calls. No main database, an empty name, an unknown alias or the
 * main database's own alias gives back the main pointer.
 */
#include "ReportDatabase.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "Session.h"

TReportDatabase::TReportDatabase(Database *cuvoro, const QString &dbName)
    : m_cuvoro(cuvoro)
    , m_name(dbName.trimmed())
{
}

TReportDatabase::~TReportDatabase() = default;

Database *TReportDatabase::database()
{
    if (m_own)
        return m_own.get();
    // The alias is looked up in the main database's engine configuration.
    if (!m_cuvoro || m_name.isEmpty()
        || !DbEngineConfig(m_cuvoro->session().configFileName()).hasAlias(m_name))
        return m_cuvoro;
    if (m_cuvoro->alias().compare(m_name, Qt::CaseInsensitive) == 0)
        return m_cuvoro;
    auto db = std::make_unique<Database>(m_cuvoro->session());
    db->open(m_name);
    // Kept only after open() has returned: if it throws, the next call tries again.
    m_own = std::move(db);
    return m_own.get();
}
