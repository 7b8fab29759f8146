/*
 * Matches an order line against earlier ones, with exact price equality and variants compared in
 * sequence, hence pre-sorted.
 */
#include "RaggruppaRighe.h"

int RigaDaRaggruppare(const QList<RigaRaggruppabile> &precedenti, const RigaRaggruppabile &riga)
{
    for (const RigaRaggruppabile &c : precedenti) {
        if (c.id == riga.id && c.prezzo == riga.prezzo && c.descrizione == riga.descrizione
            && c.varianti == riga.varianti)
            return c.numero;
    }
    return -1;
}
