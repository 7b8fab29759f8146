#pragma once

#include "ComandaExportText.h"

#include <functional>
#include <vector>

class Database;

// The lines of a closed sale as its export file reads them, from the sale database
// (CUVORO): Venditad in RIGA order, each with its M_Varianti and W_Messaggi rows.
namespace ComandaExportVendita {

// The lines of the sale (progressivo, frazionamento); stampa tells whether an article
// prints. Throws std::runtime_error when the sale's Venditat row is missing or the
// tables cannot be read.
std::vector<RigaVenditaExport> Leggi(Database &cuvo, int progressivo, int frazionamento,
    const std::function<bool(int articolo)> &stampa);

} // namespace ComandaExportVendita
