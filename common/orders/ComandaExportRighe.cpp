#include "ComandaExportRighe.h"

#include "Dataset.h"

namespace ComandaExportRighe {

namespace {
// FT_CATEGORIA holds the element kind's code, equal to the kind: 1 article, 2 variant,
// 3 message, 4 menu.
RigaComandaExport::Tipo tipo(int codice)
{
    switch (codice) {
    case 1:
        return RigaComandaExport::Articolo;
    case 2:
        return RigaComandaExport::Variante;
    case 3:
        return RigaComandaExport::Messaggio;
    case 4:
        return RigaComandaExport::Menu;
    default:
        return RigaComandaExport::Altro;
    }
}
} // namespace

std::vector<RigaComandaExport> Leggi(Dataset &comanda)
{
    std::vector<RigaComandaExport> righe;
    for (comanda.first(); !comanda.eof(); comanda.next()) {
        RigaComandaExport r;
        r.numero = comanda.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
        r.padre = comanda.value(QStringLiteral("NR_PROGR_PADRE")).toInt();
        r.tipo = tipo(comanda.value(QStringLiteral("FT_CATEGORIA")).toInt());
        r.idElemento = comanda.value(QStringLiteral("ID_ELEMENTO")).toString();
        r.quantita = comanda.value(QStringLiteral("QTA_ORDINATA")).toDouble();
        r.prezzo = comanda.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
        r.esportata
            = comanda.value(QStringLiteral("FL_RECORDESPORTATO")).toString() != QLatin1String("N");
        righe.push_back(r);
    }
    return righe;
}

bool MarcaEsportata(Dataset &comanda, int numero)
{
    if (!comanda.locate(QStringLiteral("NR_PROGRESSIVO"), {numero}))
        return false;
    try {
        comanda.edit();
        comanda.setValue(QStringLiteral("FL_RECORDESPORTATO"), QStringLiteral("S"));
        comanda.post();
        return true;
    } catch (const std::exception &e) {
        // The order is sent already: the row goes again with the next export.
        qWarning("ComandaExport: riga %d non segnata come esportata: %s", numero, e.what());
        comanda.cancel();
        return false;
    }
}

ComandaDataset::ComandaDataset(Dataset &comanda)
    : m_comanda(comanda)
{
}

std::vector<RigaComandaExport> ComandaDataset::Leggi()
{
    // The order is edited through another cursor: read it as it is stored now.
    m_comanda.refresh();
    return ComandaExportRighe::Leggi(m_comanda);
}

bool ComandaDataset::MarcaEsportata(int numero)
{
    return ComandaExportRighe::MarcaEsportata(m_comanda, numero);
}

} // namespace ComandaExportRighe
