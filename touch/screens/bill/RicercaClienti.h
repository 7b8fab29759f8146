#pragma once

#include "TSetWnSearchComponents.h"

// The customer search of the bill ("Ricerca Clienti" on Tab_cli of CUVORO), starting on
// a customer.
TSetWnSearchComponents RicercaClienti(Database *cuvo, int inizio);
