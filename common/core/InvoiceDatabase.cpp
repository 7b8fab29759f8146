/*
 * Chooses between the main database and a second one opened in the same session, and keeps only
 * the second.
 */
#include "InvoiceDatabase.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "Session.h"

InvoiceDatabase::InvoiceDatabase(Database *main, const QString &dbName)
    : m_main(main)
    , m_name(dbName.trimmed())
{
}

InvoiceDatabase::~InvoiceDatabase() = default;

Database *InvoiceDatabase::database()
{
    if (m_own)
        return m_own.get();
    // The alias is looked up in the main database's engine configuration.
    if (!m_main || m_name.isEmpty()
        || !DbEngineConfig(m_main->session().configFileName()).hasAlias(m_name))
        return m_main;
    if (m_main->alias().compare(m_name, Qt::CaseInsensitive) == 0)
        return m_main;
    // m_own is set only after open succeeds, so a call that throws leaves the next one to try
    // again.
    auto db = std::make_unique<Database>(m_main->session());
    db->open(m_name);
    m_own = std::move(db);
    return m_own.get();
}
