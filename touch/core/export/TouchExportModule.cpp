/*
 * Builds the export in the order its parts depend on each other: tables, look-ups, then the export
 * module that refers to them. The members are declared in that same order, so destruction runs
 * backwards and the export module goes while its tables still exist.
 */
#include "TouchExportModule.h"

#include "ComandaExportTouchLookup.h"
#include "TDmExportComanda.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "UApplication.h"

TouchExportModule::TouchExportModule(ProgramIni &ini, TDmTouchTables &dm)
{
    const TouchOrderDatabases dbs = dm.databases();
    m_comanda = std::make_unique<Table>(dbs.temp, QStringLiteral("M_COMANDA_TOUCH"));
    // Each article followed by its variants and messages.
    m_comanda->setIndexFieldNames(QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"));
    m_comanda->open();
    m_tabNumt = std::make_unique<Table>(dbs.cuvo, QStringLiteral("Tab_numt"));
    m_tabNumt->open();
    m_lookup = std::make_unique<ComandaExportTouchLookup>(dm, *dbs.cuvo);
    m_esporta = std::make_unique<TDmExportComanda>(
        *m_comanda, *m_lookup, ComandaExportIni(ini), m_tabNumt.get());
    // CUVORO is the master database (CUVOMATEURO) the sector printing reads.
    m_esporta->CreaStampaSettore(*dbs.cuvo);
}

// Defined here, where the types behind the unique_ptr members are complete.
TouchExportModule::~TouchExportModule() = default;
