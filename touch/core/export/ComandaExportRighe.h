#pragma once

#include "ComandaExportText.h"

#include <vector>

class Dataset;

// The rows of the open order (M_COMANDA_TOUCH) as the export reads them, and their
// marking as sent.
namespace ComandaExportRighe {

// Every row of the dataset in its current order; the cursor ends on the last row.
std::vector<RigaComandaExport> Leggi(Dataset &comanda);
// Sets FL_RECORDESPORTATO = 'S' on the row NR_PROGRESSIVO = numero. A row that cannot
// be posted is cancelled and skipped (false), so the other rows are still marked.
bool MarcaEsportata(Dataset &comanda, int numero);

} // namespace ComandaExportRighe
