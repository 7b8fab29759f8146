/*
 * Sends the rows of an order either to a numbered text file or, once CreaStampaSettore has made
 * the sector printing, to the sector printers. Each order export reads the rows afresh from the
 * source, lets a formatter build the output and collect the numbers of the rows it used, and marks
 * those rows only after the file or the tickets have gone out. Closed sales take the file path
 * alone and mark nothing.
 */
#include "TDmExportComanda.h"

#include "ComandaExportFile.h"
#include "ComandaExportRighe.h"
#include "ComandaExportSettori.h"
#include "Dataset.h"
#include "OperationError.h"
#include "TfmStampaSettore.h"

#include <algorithm>
#include <stdexcept>

// Wraps the dataset in a source of its own. m_proprio is declared before m_sorgente in the class,
// so the reference binds to an object that already exists; swapping the two members would break
// this.
TDmExportComanda::TDmExportComanda(Dataset &comanda, ComandaExportLookup &lookup,
    ComandaExportIni ini, Dataset *tabNumt, QObject *parent)
    : QObject(parent)
    , m_proprio(std::make_unique<ComandaExportRighe::ComandaDataset>(comanda))
    , m_sorgente(*m_proprio)
    , m_lookup(lookup)
    , m_ini(ini)
    , m_tabNumt(tabNumt)
{
}

TDmExportComanda::TDmExportComanda(ComandaExportSorgente &sorgente, ComandaExportLookup &lookup,
    ComandaExportIni ini, Dataset *tabNumt, QObject *parent)
    : QObject(parent)
    , m_sorgente(sorgente)
    , m_lookup(lookup)
    , m_ini(ini)
    , m_tabNumt(tabNumt)
{
}

// Defined here and not in the header, where the type held by m_proprio is only declared and could
// not be deleted.
TDmExportComanda::~TDmExportComanda() = default;

ComandaExportParams TDmExportComanda::LeggiParametri(const ComandaExportIni &ini)
{
    ComandaExportParams p;
    p.idenTavolo = ini.IdenTavolo();
    p.idenArticolo = ini.IdenArticolo();
    p.idenVariante = ini.IdenVariante();
    p.idenMessaggio = ini.IdenMessaggio();
    p.personalizzazione = ini.Personalizzazione();
    p.articoloSconto = ini.ArticoloSconto();
    return p;
}

namespace {
// The index of the row NR_PROGRESSIVO = numero; righe.size() when it is missing.
size_t indiceRiga(const std::vector<RigaComandaExport> &righe, int numero)
{
    // Compares row numbers and not positions, since NR_PROGRESSIVO need not match the place in the
    // vector.
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].numero == numero)
            return i;
    }
    return righe.size();
}
} // namespace

void TDmExportComanda::CreaStampaSettore(Database &cuvomat)
{
    // A second call keeps the sector printing already made. With the setting off the pointer stays
    // null, which is what sends the exports to files.
    if (m_stampaSettore || !m_ini.UsaStampaSettori())
        return;
    m_stampaSettore = new TfmStampaSettore(cuvomat, m_ini.BackOffice(), this);
}

std::vector<RigaComandaExport> TDmExportComanda::leggi()
{
    return m_sorgente.Leggi();
}

QString TDmExportComanda::nuovoFile()
{
    int numero = 0;
    return ComandaExportFile::GetNomeFileExport(numero, false, m_ini);
}

void TDmExportComanda::marcaDopo(const QList<int> &righe)
{
    for (int n : righe)
        marca(n);
}

void TDmExportComanda::marca(int numero)
{
    // A row that cannot be marked is logged by the source and goes again with the next
    // export: the order itself is sent, and the other rows are marked all the same.
    (void)m_sorgente.MarcaEsportata(numero);
}

QString TDmExportComanda::EsportaComanda(
    bool tutte, int tavolo, int numeroTestata, bool flagPortata, bool modoSconto, double sconto)
{
    int numero = 0;
    // An empty path ends the export only without sector printing, which needs no file.
    const QString path = ComandaExportFile::GetNomeFileExport(numero, modoSconto, m_ini);
    if (path.isEmpty() && !m_stampaSettore)
        return QString();
    // Table 0 stands for no table given; a number passed by the caller is kept even when forced
    // tables are on.
    if (m_ini.ForzaTavolo() && tavolo == 0)
        tavolo = GetNumeroTavoloForzato();
    const std::vector<RigaComandaExport> righe = leggi();
    if (m_stampaSettore) {
        ComandaExportSettori ticket(*m_stampaSettore, m_lookup, LeggiParametri(m_ini));
        ticket.Intestazione(tavolo, numeroTestata, sconto, modoSconto);
        ticket.Comanda(righe, tutte, tavolo);
        // Printing comes before marking: an exception from here skips marcaDopo, so the rows stay
        // unsent and go again next time.
        m_stampaSettore->DoStampaSettori();
        marcaDopo(ticket.righeEsportate());
        return QString();
    }
    if (righe.empty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri(m_ini));
    const QString body
        = text.Comanda(righe, tutte, tavolo, numeroTestata, flagPortata, modoSconto, sconto);
    // Every row already sent: no empty file for the order-printing program.
    if (body.isEmpty())
        return QString();
    // righeEsportate is filled while the body is built, so text.Comanda must have run before this
    // call.
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(), [this](int n) { marca(n); });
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
    ComandaExportSettori ticket(*m_stampaSettore, m_lookup, LeggiParametri(m_ini));
    ticket.Intestazione(tavolo, operatore, 0, false);
    ticket.Riga(righe, indice, tavolo);
    m_stampaSettore->DoStampaSettori();
    marcaDopo(ticket.righeEsportate());
    return true;
}

QString TDmExportComanda::EsportaRigaComanda(int riga, int tavolo, int operatore)
{
    const std::vector<RigaComandaExport> righe = leggi();
    // The row is looked for before a file name is asked for, so a missing row ends here without
    // one.
    const size_t indice = indiceRiga(righe, riga);
    if (indice == righe.size())
        return QString();
    const QString path = nuovoFile();
    if (path.isEmpty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri(m_ini));
    const QString body = text.Riga(righe, indice, tavolo, operatore);
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(), [this](int n) { marca(n); });
    return path;
}

QString TDmExportComanda::EsportaVendita(
    const std::vector<RigaVenditaExport> &righe, double buono, int numeroTestata)
{
    const bool stampa = std::any_of(
        righe.begin(), righe.end(), [](const RigaVenditaExport &r) { return r.stampa; });
    // One printing line or a voucher is enough for a file. The test comes before nuovoFile, so a
    // sale with neither asks for no file.
    if (buono == 0 && !stampa)
        return QString();
    const QString path = nuovoFile();
    if (path.isEmpty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri(m_ini));
    ComandaExportFile::ScriviFile(
        path, text.Vendita(righe, buono, m_ini.ArticoloBuono(), numeroTestata));
    return path;
}

QString TDmExportComanda::EsportaVenditaChiusa(
    int progressivo, int frazionamento, double buono, int numeroTestata)
{
    return EsportaVendita(m_lookup.RigheVendita(progressivo, frazionamento), buono, numeroTestata);
}

int TDmExportComanda::GetNumeroTavoloForzato()
{
    // Needed only when a forced number is asked for, which is why the constructors accept a null
    // table.
    if (!m_tabNumt)
        throwFailure(QStringLiteral("TDmExportComanda"), QStringLiteral("GetNumeroTavoloForzato"),
            QStringLiteral("tabella Tab_numt non aperta"));
    Dataset &t = *m_tabNumt;
    // The counter is read again each time, as its row may have changed since the last call.
    t.refresh();
    t.first();
    const bool hasRow = !t.isEmpty();
    const int n = ComandaExportFile::ProssimoTavoloForzato(hasRow,
        hasRow ? t.value(QStringLiteral("PROGRESSIVO")).toInt() : 0, m_ini.TavoloPartenza(),
        m_ini.TavoloFine());
    // An empty table gets its first row here; later calls overwrite that row, so the counter does
    // not add rows.
    if (hasRow)
        t.edit();
    else
        t.append();
    // Stored before it is returned, so the next call goes on from this number.
    t.setValue(QStringLiteral("PROGRESSIVO"), n);
    t.post();
    return n;
}
