#pragma once

#include "ComandaExportDbLookup.h"

class Database;
class TDmTouchTables;

// The export's look-ups over the master tables of the sale database (CUVORO): the
// article, table and variant look-ups of the order module, the rest read by the shared
// look-ups.
class ComandaExportTouchLookup : public ComandaExportDbLookup {
public:
    // cuvo: the sale database (CUVORO), not owned.
    ComandaExportTouchLookup(TDmTouchTables &dm, Database &cuvo);

    int SettoreStampaArticolo(int articolo) override;
    int SalaTavolo(int tavolo) override;
    QString IdAlternativoTavolo(int tavolo) override;
    int RaggruppamentoArticolo(int articolo) override;
    int DivisoreVarianti(int rigaArticolo) override;
    // The article prints: it has a print sector, or is forced to the bar or pizza one.
    bool ArticoloStampa(int articolo) override;

private:
    TDmTouchTables &m_dm;
};
