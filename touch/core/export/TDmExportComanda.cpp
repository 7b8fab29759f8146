#include "TDmExportComanda.h"

#include "ComandaExportFile.h"
#include "ComandaExportRighe.h"
#include "Dataset.h"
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
    ComandaExportParams p;
    p.idenTavolo = TouchIni::GetIDEN_TAVOLO();
    p.idenArticolo = TouchIni::GetIDEN_ARTICOLO();
    p.idenVariante = TouchIni::GetIDEN_VARIANTE();
    p.idenMessaggio = TouchIni::GetIDEN_MESSAGGIO();
    p.personalizzazione = TouchIni::GetEsportaPersonalizzazione();
    p.articoloSconto = TouchIni::GetArticoloSconto();
    return p;
}

QString TDmExportComanda::EsportaComanda(
    bool tutte, int tavolo, int numeroTestata, bool flagPortata, bool modoSconto, double sconto)
{
    int numero = 0;
    const QString path = ComandaExportFile::GetNomeFileExport(numero, modoSconto);
    if (path.isEmpty())
        return QString();
    if (TouchIni::GetForzaTavolo() && tavolo == 0)
        tavolo = GetNumeroTavoloForzato();
    const std::vector<RigaComandaExport> righe = ComandaExportRighe::Leggi(m_comanda);
    if (righe.empty())
        return QString();
    ComandaExportText text(m_lookup, LeggiParametri());
    const QString body
        = text.Comanda(righe, tutte, tavolo, numeroTestata, flagPortata, modoSconto, sconto);
    ComandaExportFile::ScriviEMarca(path, body, text.righeEsportate(),
        [this](int n) { ComandaExportRighe::MarcaEsportata(m_comanda, n); });
    return path;
}

QString TDmExportComanda::EsportaRigaComanda(int riga, int tavolo, int operatore)
{
    const std::vector<RigaComandaExport> righe = ComandaExportRighe::Leggi(m_comanda);
    size_t indice = righe.size();
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].numero == riga) {
            indice = i;
            break;
        }
    }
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

int TDmExportComanda::GetNumeroTavoloForzato()
{
    if (!m_tabNumt)
        throw std::runtime_error(
            "TDmExportComanda.GetNumeroTavoloForzato: tabella Tab_numt non aperta");
    Dataset &t = *m_tabNumt;
    t.refresh();
    t.first();
    const bool hasRow = !t.isEmpty();
    const int n = ComandaExportFile::ProssimoTavoloForzato(hasRow,
        hasRow ? t.value(QStringLiteral("PROGRESSIVO")).toInt() : 0, TouchIni::GetTavoloPartenza(),
        TouchIni::GetTavoloFine());
    if (hasRow)
        t.edit();
    else
        t.append();
    t.setValue(QStringLiteral("PROGRESSIVO"), n);
    t.post();
    return n;
}
