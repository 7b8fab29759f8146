/*
 * Turns amounts and table or row numbers into the padded text fields of the export lines.
 */
#include "ComandaExportFormat.h"

#include "ComandaFileFormat.h"
#include "UtilsServerText.h"

QString FormatPrezzoExport(double importo)
{
    // The handheld server writes the same price field into its order files.
    return ComandaFileFormat::Prezzo(importo);
}

QString FormatNumeroExport(int numero, int width, const QString &nomeTavolo)
{
    // Width is a minimum: 7 at width 3 gives "007", while 1234 stays "1234".
    const auto pad = [width](int n) { return QString::asprintf("%.*d", width, n); };
    if (nomeTavolo.isEmpty())
        return pad(numero);
    const int iniziale = LeadingDigitsToInt(nomeTavolo);
    QString testo = nomeTavolo;
    const QString cifre = QString::number(iniziale);
    const qsizetype at = testo.indexOf(cifre);
    // A name that doesn't contain those digits is returned unchanged.
    if (at >= 0)
        testo.replace(at, cifre.size(), pad(iniziale));
    return testo;
}
