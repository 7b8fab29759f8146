/*
 * Answers the export's article, table and variant questions by passing each one to the order
 * module, and hands the sale database to the base class for the remaining look-ups.
 */
#include "ComandaExportTouchLookup.h"

#include "TDmTouchTables.h"

ComandaExportTouchLookup::ComandaExportTouchLookup(TDmTouchTables &dm, Database &cuvo)
    : ComandaExportDbLookup(cuvo)
    , m_dm(dm)
{
}

int ComandaExportTouchLookup::SettoreStampaArticolo(int articolo)
{
    return m_dm.GetSettoreStampaArticolo(articolo);
}

int ComandaExportTouchLookup::SalaTavolo(int tavolo)
{
    return m_dm.GetSalaTavolo(tavolo);
}

QString ComandaExportTouchLookup::IdAlternativoTavolo(int tavolo)
{
    // Blanks around the stored text are dropped, so an ID made of blanks alone comes back empty.
    return m_dm.GetIdAlternativoTavolo(tavolo).trimmed();
}

int ComandaExportTouchLookup::RaggruppamentoArticolo(int articolo)
{
    return m_dm.GetRaggruppamentoArticolo(articolo);
}

int ComandaExportTouchLookup::DivisoreVarianti(int rigaArticolo)
{
    int divisore = 0;
    // The divisor counts only when the call reports success; 0 tells the export there is none.
    return m_dm.GetDivisoreVarianti(divisore, rigaArticolo) ? divisore : 0;
}

bool ComandaExportTouchLookup::ArticoloStampa(int articolo)
{
    return m_dm.HasSettoreStampa(articolo) || m_dm.IsForzaSettoreBar(articolo)
        || m_dm.IsForzaSettorePizza(articolo);
}
