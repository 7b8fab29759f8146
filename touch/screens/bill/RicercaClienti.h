#pragma once

#include "TSetWnSearchComponents.h"

// The customer search of the bill ("Ricerca Clienti" on Tab_cli), starting on a customer.
TSetWnSearchComponents RicercaClienti(int inizio);
