/*
 * Forwards each look-up of the register to the shared tables, turning descriptions and customer
 * names into strings and passing the badge's customer number through unchanged.
 */
#include "TouchEcrLookups.h"

#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"

QString TouchEcrLookups::DescrizioneArticolo(int articolo)
{
    return m_lookup.LookupDescrizioneArticolo(articolo).toString();
}

QString TouchEcrLookups::DescrizioneVariante(int variante)
{
    return m_lookup.LookupDescrizioneVariante(variante).toString();
}

QString TouchEcrLookups::RagioneSocialeCliente(int cliente)
{
    return m_lookup.LookupRagioneSocialeCliente(cliente).toString();
}

int TouchEcrLookups::ClienteBadge(int badge)
{
    return m_tables.GetClienteBadge(badge);
}
