/*
 * Sends the open order, one of its rows or a closed sale either to a numbered export file or, when
 * the sector module was created, to the sector printers; closed sales go to a file in both cases.
 * The order paths share one sequence: re-read the rows, build the output while collecting the row
 * numbers it contains, write or print it, then mark those rows as sent. Marking comes last, so an
 * exception on the way leaves the rows to be sent again. CreaStampaSettore must therefore run
 * before the first export for the tickets to be used.
 */
#include "TDmExportComanda.h"

#include "ComandaExportFile.h"
#include "ComandaExportRighe.h"
#include "ComandaExportSettori.h"
#include "Dataset.h"
#include "TfmStampaSettore.h"
#include "TouchIni.h"

#include <algorithm>
#include <stdexcept>

TDmExportComanda::TDmExportComanda(
    Dataset &comanda, ComandaExportLookup &lookup, Dataset *tabNumt, QObject *parent)
    : QObject(parent)
    , m_comanda(comanda)
    , m_lookup(lookup)
    , m_tabNumt(tabNumt)
{
}

ComandaExportParams TDmExportComanda::LeggiParametri()
{
    // Read again for each export, so the prefixes and layout are not kept from one call to the
    // next.
    ComandaExportParams p;
    p.idenTavolo = TouchIni::GetIDEN_TAVOLO();
    p.idenArticolo = TouchIni::GetIDEN_ARTICOLO();
    p.idenVariante = TouchIni::GetIDEN_VARIANTE();
    p.idenMessaggio = TouchIni::GetIDEN_MESSAGGIO();
    p.personalizzazione = TouchIni::GetEsportaPersonalizzazione();
    p.articoloSconto = TouchIni::GetArticoloSconto();
    return p;
}

namespace {
// The index of the row NR_PROGRESSIVO = numero; righe.size() when it is missing.
size_t indiceRiga(const std::vector<RigaComandaExport> &righe, int numero)
{
    // The first match wins; a number that is not there yields size(), which the callers must test
    // before using it as an index.
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].numero == numero)
            return i;
    }
    return righe.size();
}
} // namespace

void TDmExportComanda::CreaStampaSettore(Database *cuvomat)
{
    // A second call keeps the module already created. With the setting off the pointer stays null,
    // and that is what sends the exports to files.
    if (m_stampaSettore || !TouchIni::GetUsaStampaSettori())
        return;
    m_stampaSettore = new TfmStampaSettore(cuvomat, this);
}

std::vector<RigaComandaExport> TDmExportComanda::leggi()
{
    // The order is edited through another cursor: read it as it is stored now.
    m_comanda.refresh();
    return ComandaExportRighe::Leggi(m_comanda);
}

void TDmExportComanda::marcaDopo(const QList<int> &righe)
{
    // The result of each marking is ignored on purpose of the loop: a row that cannot be posted is
    // skipped and the following ones are still marked.
    for (int n : righe)
        ComandaExportRighe::MarcaEsportata(m_comanda, n);
}

QString TDmExportComanda::EsportaComanda(
    bool tutte, int tavolo, int numeroTestata, bool flagPortata, bool modoSconto, double sconto)
{
    int numero = 0;
    const QString path = ComandaExportFile::GetNomeFileExport(numero, modoSconto);
    // An empty path ends the export only when there is no sector printing, since tickets need no
    // file.
    if (path.isEmpty() && !m_stampaSettore)
        return QString();
    // Comes after the check above because it advances the stored counter: with no destination
    // configured no forced number is used up. A table other than 0 is kept.
    if (TouchIni::GetForzaTavolo() && tavolo == 0)
        tavolo = GetNumeroTavoloForzato();
    const std::vector<RigaComandaExport> righe = leggi();
    if (m_stampaSettore) {
        ComandaExportSettori ticket(*m_stampaSettore, m_lookup, LeggiParametri());
        ticket.Intestazione(tavolo, numeroTestata, sconto, modoSconto);
        ticket.Comanda(righe, tutte, tavolo);
        // Printing comes before marking; if it throws, marcaDopo is not reached and every row
        // keeps its state.
        m_stampaSettore->DoStampaSettori();
        marcaDopo(ticket.righeEsportate());
        return QString();
    }
    if (righe.empty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri());
    const QString body
        = text.Comanda(righe, tutte, tavolo, numeroTestata, flagPortata, modoSconto, sconto);
    // The row numbers come from the text just built, so with tutte false the rows left out of the
    // file are not marked.
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(),
        [this](int n) { ComandaExportRighe::MarcaEsportata(m_comanda, n); });
    return path;
}

bool TDmExportComanda::StampaRigaSettori(int riga, int tavolo, int operatore)
{
    if (!m_stampaSettore)
        return false;
    const std::vector<RigaComandaExport> righe = leggi();
    const size_t indice = indiceRiga(righe, riga);
    if (indice == righe.size())
        return false;
    ComandaExportSettori ticket(*m_stampaSettore, m_lookup, LeggiParametri());
    // The operator takes the place of the header number, and a single row carries no discount.
    ticket.Intestazione(tavolo, operatore, 0, false);
    ticket.Riga(righe, indice, tavolo);
    m_stampaSettore->DoStampaSettori();
    marcaDopo(ticket.righeEsportate());
    return true;
}

QString TDmExportComanda::EsportaRigaComanda(int riga, int tavolo, int operatore)
{
    const std::vector<RigaComandaExport> righe = leggi();
    const size_t indice = indiceRiga(righe, riga);
    // Checked before a file name is asked for, so a missing row takes no file number.
    if (indice == righe.size())
        return QString();
    int numero = 0;
    const QString path = ComandaExportFile::GetNomeFileExport(numero, false);
    if (path.isEmpty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri());
    const QString body = text.Riga(righe, indice, tavolo, operatore);
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(),
        [this](int n) { ComandaExportRighe::MarcaEsportata(m_comanda, n); });
    return path;
}

QString TDmExportComanda::EsportaVendita(
    const std::vector<RigaVenditaExport> &righe, double buono, int numeroTestata)
{
    const bool stampa = std::any_of(
        righe.begin(), righe.end(), [](const RigaVenditaExport &r) { return r.stampa; });
    // Decided before GetNomeFileExport, which takes a number. One non-printing line with buono 0
    // stops here; the same line with buono 2 goes on and produces a file for the voucher.
    if (buono == 0 && !stampa)
        return QString();
    int numero = 0;
    const QString path = ComandaExportFile::GetNomeFileExport(numero, false);
    if (path.isEmpty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri());
    ComandaExportFile::ScriviFile(
        path, text.Vendita(righe, buono, TouchIni::GetArticoloBuono(), numeroTestata));
    return path;
}

QString TDmExportComanda::EsportaVenditaChiusa(
    int progressivo, int frazionamento, double buono, int numeroTestata)
{
    return EsportaVendita(m_lookup.RigheVendita(progressivo, frazionamento), buono, numeroTestata);
}

int TDmExportComanda::GetNumeroTavoloForzato()
{
    if (!m_tabNumt)
        throw std::runtime_error(
            "TDmExportComanda.GetNumeroTavoloForzato: tabella Tab_numt non aperta");
    Dataset &t = *m_tabNumt;
    // The counter is read as stored now, not as the cursor last saw it.
    t.refresh();
    t.first();
    const bool hasRow = !t.isEmpty();
    // With an empty table the value passed is 0 and hasRow is false, which tells a counter not yet
    // started from one that holds 0.
    const int n = ComandaExportFile::ProssimoTavoloForzato(hasRow,
        hasRow ? t.value(QStringLiteral("PROGRESSIVO")).toInt() : 0, TouchIni::GetTavoloPartenza(),
        TouchIni::GetTavoloFine());
    if (hasRow)
        t.edit();
    else
        t.append();
    // Posted before the number is returned, so the next call continues from n even if the export
    // that asked for it fails afterwards.
    t.setValue(QStringLiteral("PROGRESSIVO"), n);
    t.post();
    return n;
}
