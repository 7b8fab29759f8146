/*
 * Reads the rows of an order dataset into plain records for export and marks single rows as
 * exported. Leggi walks the whole dataset, and the numero it fills in is the key by which
 * MarcaEsportata finds the row again. Both move the dataset's cursor and do not put it back.
 */
#include "ComandaExportRighe.h"

#include "Dataset.h"
#include "TouchCodeTables.h"

namespace ComandaExportRighe {

namespace {
RigaComandaExport::Tipo tipo(int codice)
{
    if (codice == GetElementoTipoCodice(1))
        return RigaComandaExport::Articolo;
    if (codice == GetElementoTipoCodice(2))
        return RigaComandaExport::Variante;
    if (codice == GetElementoTipoCodice(3))
        return RigaComandaExport::Messaggio;
    if (codice == GetElementoTipoCodice(4))
        return RigaComandaExport::Menu;
    // A code that matches none of the four is kept as Altro, so the row still reaches the caller.
    return RigaComandaExport::Altro;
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
        // Only "N" counts as not yet exported; an empty or NULL flag reads as exported.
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
    } catch (const std::exception &) {
        // Drops the pending edit, so a failed post does not leave the row half changed.
        comanda.cancel();
        return false;
    }
}

} // namespace ComandaExportRighe
