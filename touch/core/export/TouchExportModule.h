#pragma once

#include <memory>

class ComandaExportTouchLookup;
class ProgramIni;
class TDmExportComanda;
class TDmTouchTables;
class Table;

// The order export as the touch program creates it once at start: its own cursor on the
// order being edited (M_COMANDA_TOUCH of the station's temporary database), the forced
// table counter Tab_numt, the look-ups over the sale database and, with [Stampa
// Settori] UsaStampaSettori, the sector printing.
class TouchExportModule {
public:
    // Opens the tables over the databases of the order module. Throws what opening
    // them (or creating the sector printing) throws.
    // ini: the INI files of the run (not owned), the export's settings.
    TouchExportModule(ProgramIni &ini, TDmTouchTables &dm);
    ~TouchExportModule();

    TDmExportComanda &Esporta() { return *m_esporta; }
    ComandaExportTouchLookup &Lookup() { return *m_lookup; }

private:
    std::unique_ptr<Table> m_comanda;
    std::unique_ptr<Table> m_tabNumt;
    std::unique_ptr<ComandaExportTouchLookup> m_lookup;
    std::unique_ptr<TDmExportComanda> m_esporta;
};
