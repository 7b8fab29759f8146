#pragma once

#include "ComandaExportText.h"

#include <vector>

class Dataset;

// Where an export reads the order's rows (an article or a menu followed by its variants
// and messages) and marks them sent.
class ComandaExportSorgente {
public:
    virtual ~ComandaExportSorgente() = default;
    // The rows as they are stored now.
    virtual std::vector<RigaComandaExport> Leggi() = 0;
    // The row numero (RigaComandaExport::numero) marked sent; false when it is missing or
    // could not be marked, the other rows being marked all the same.
    [[nodiscard]] virtual bool MarcaEsportata(int numero) = 0;
};

// The rows of the open order (M_COMANDA_TOUCH) as the export reads them, and their
// marking as sent.
namespace ComandaExportRighe {

// Every row of the dataset in its current order; the cursor ends on the last row.
std::vector<RigaComandaExport> Leggi(Dataset &comanda);
// Sets FL_RECORDESPORTATO = 'S' on the row NR_PROGRESSIVO = numero. A row that cannot
// be posted is cancelled, logged and skipped (false), so the other rows are still marked.
[[nodiscard]] bool MarcaEsportata(Dataset &comanda, int numero);

// The rows of an M_COMANDA_TOUCH dataset, refreshed before each reading; not owned.
class ComandaDataset : public ComandaExportSorgente {
public:
    explicit ComandaDataset(Dataset &comanda);
    std::vector<RigaComandaExport> Leggi() override;
    [[nodiscard]] bool MarcaEsportata(int numero) override;

private:
    Dataset &m_comanda;
};

} // namespace ComandaExportRighe
