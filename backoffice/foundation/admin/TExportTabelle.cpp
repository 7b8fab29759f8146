/*
 * Runs the exports ticked in a check list, using the position of a caption as its export kind, so
 * the order of the captions must match the kinds.
 */
#include "TExportTabelle.h"

#include <QStringList>

namespace TExportTabelle {

const QStringList &Voci()
{
    static const QStringList voci = {QStringLiteral("Articoli"), QStringLiteral("Messaggi"),
        QStringLiteral("Varianti"), QStringLiteral("Operatori (camerieri) "),
        QStringLiteral("Tavoli"), QStringLiteral("Settori")};
    return voci;
}

void Esporta(const QList<bool> &selezionate, TExportTarget &target)
{
    for (int k = 0; k < Voci().size(); ++k) {
        // Past the end of a short list value() gives false.
        if (!selezionate.value(k))
            continue;
        target.ExportTable(k);
        if (k == 1) {
            target.ExportTextTable(6);
            target.ExportTextTable(7);
        }
    }
}

} // namespace TExportTabelle
