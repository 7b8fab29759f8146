#pragma once

#include "ComandaExportText.h"

#include <QList>
#include <vector>

class TfmStampaSettore;

// The order's rows as one sector-printing ticket (TfmStampaSettore): the same rows an
// export file would hold, each article with its variants and messages. The rows are
// only gathered here; the caller marks them sent once the ticket was printed.
class ComandaExportSettori {
public:
    ComandaExportSettori(
        TfmStampaSettore &stampa, ComandaExportLookup &lookup, const ComandaExportParams &params);

    // The header of the ticket: the table's name, the operator's name (numeroTestata),
    // the table's booking, the discount and the subtotal mode.
    void Intestazione(int tavolo, int operatore, double sconto, bool riepilogo);
    // The whole order (every row, or only the rows not yet sent).
    void Comanda(const std::vector<RigaComandaExport> &righe, bool tutte, int tavolo);
    // One article row (index into righe) with its children.
    void Riga(const std::vector<RigaComandaExport> &righe, size_t indice, int tavolo);

    // NR_PROGRESSIVO of every row handed to the ticket, article and children.
    const QList<int> &righeEsportate() const { return m_esportate; }

private:
    size_t blocco(const std::vector<RigaComandaExport> &righe, size_t i, int sala);

    TfmStampaSettore &m_stampa;
    ComandaExportLookup &m_lookup;
    ComandaExportText m_testo;
    ComandaExportParams m_params;
    QList<int> m_esportate;
};
