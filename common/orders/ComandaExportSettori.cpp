/*
 * Feeds the rows of an order to a sector-printing ticket, one article block at a time.
 * Intestazione comes first: it sets the ticket header and empties the list of handed-over rows.
 * Comanda or Riga then add blocks through blocco, which records each row number it passes on. The
 * caller reads righeEsportate afterwards to know which rows to mark.
 */
#include "ComandaExportSettori.h"

#include "OperationError.h"
#include "TfmStampaSettore.h"

#include <cmath>
#include <stdexcept>

namespace {
int idIntero(const QString &id)
{
    // An empty or non-numeric ID becomes 0 instead of stopping the export.
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// Both stampa and lookup are kept as references and must outlive this object. The text builder is
// used only for its message prefixes, so that tickets and files carry the same codes.
ComandaExportSettori::ComandaExportSettori(
    TfmStampaSettore &stampa, ComandaExportLookup &lookup, const ComandaExportParams &params)
    : m_stampa(stampa)
    , m_lookup(lookup)
    , m_testo(lookup, params)
    , m_params(params)
{
    // The sector printing knows articles and variants only by these letters: with other
    // prefixes it would print nothing while the rows were marked sent.
    if (params.idenArticolo != QLatin1String("A") || params.idenVariante != QLatin1String("V"))
        throw OperationError(
            QStringLiteral("La stampa per settori richiede IDEN_ARTICOLO=A e IDEN_VARIANTE=V "
                           "in [Esporta Comanda] (ora \"%1\" e \"%2\").")
                .arg(params.idenArticolo, params.idenVariante));
}

void ComandaExportSettori::Intestazione(int tavolo, int operatore, double sconto, bool riepilogo)
{
    // Comanda and Riga only append to this list; without the reset, rows of an earlier ticket
    // would be marked again.
    m_esportate.clear();
    m_stampa.SetIntestazione(m_lookup.NomeTavolo(tavolo), m_lookup.DescrizioneOperatore(operatore),
        riepilogo, sconto, m_lookup.DataPrenotazione(tavolo), m_lookup.NomePrenotazione(tavolo));
}

size_t ComandaExportSettori::blocco(const std::vector<RigaComandaExport> &righe, size_t i, int sala)
{
    // The row at i opens the block whatever its type, and the result is at least i + 1, so the
    // loop in Comanda ends.
    const RigaComandaExport &art = righe[i];
    m_stampa.AddElemento(
        idIntero(art.idElemento), art.padre, m_params.idenArticolo, art.quantita, art.prezzo, sala);
    m_esportate << art.numero;
    size_t j = i + 1;
    for (; j < righe.size(); ++j) {
        const RigaComandaExport &figlio = righe[j];
        const int id = idIntero(figlio.idElemento);
        if (figlio.tipo == RigaComandaExport::Variante) {
            // The price of one unit of the article, as in the export file.
            const double unitario
                = art.quantita == 0 ? 0 : std::round(figlio.prezzo / art.quantita * 100.0) / 100.0;
            // The row's price covers the whole article quantity: 3.00 on 2 articles gives 1.50
            // each. The quantity check avoids dividing by zero.
            m_stampa.AddElemento(id, figlio.padre, m_params.idenVariante, 0, unitario, sala);
        } else if (figlio.tipo == RigaComandaExport::Messaggio) {
            m_stampa.AddElemento(id, figlio.padre, m_testo.GetCodiceMessaggio(id), 0, 0, sala);
        } else {
            // Any other type starts the next block and is left for the caller.
            break;
        }
        m_esportate << figlio.numero;
    }
    return j;
}

void ComandaExportSettori::Comanda(
    const std::vector<RigaComandaExport> &righe, bool tutte, int tavolo)
{
    const int sala = m_lookup.SalaTavolo(tavolo);
    size_t i = 0;
    while (i < righe.size()) {
        if (!tutte && righe[i].esportata) {
            ++i;
            continue;
        }
        // Children follow their article even if they are already flagged as sent.
        i = blocco(righe, i, sala);
    }
}

void ComandaExportSettori::Riga(
    const std::vector<RigaComandaExport> &righe, size_t indice, int tavolo)
{
    if (indice < righe.size())
        blocco(righe, indice, m_lookup.SalaTavolo(tavolo));
}
