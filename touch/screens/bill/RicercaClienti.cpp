/*
 * Describes the customer search on TAB_CLI through IdSearch, opening on inizio.
 */
#include "RicercaClienti.h"

TSetWnSearchComponents RicercaClienti(Database *cuvo, int inizio)
{
    return IdSearch(cuvo, "TAB_CLI", "Ricerca Clienti", "RAGIONESOCIALE", "Ragione Sociale",
        "Rag. Sociale", 40, 120, inizio);
}
