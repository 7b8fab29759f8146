/*
 * Builds and takes apart the text fields of the order file with functions that keep no state and
 * depend only on their arguments.
 */
#include "ComandaFileFormat.h"

#include "ImportTesto.h"

#include <cmath>

namespace ComandaFileFormat {

// The sign is written apart from the padded absolute value, so the zeros come after it: -3.5 gives
// -000000003,50.
QString Prezzo(double valore)
{
    // The program that reads the file expects the comma of the Italian settings.
    QString testo = QString::asprintf("%012.2f", std::fabs(valore));
    testo.replace(QLatin1Char('.'), QLatin1Char(','));
    return (valore < 0 ? QStringLiteral("-") : QStringLiteral("+")) + testo;
}

QString ParteArticolo(const QString &token)
{
    // Only the part after the plus is padded; a quantity of three or more digits stays as it is.
    const qsizetype piu = token.indexOf(QLatin1Char('+'));
    if (piu < 0)
        return token + QStringLiteral("+001");
    const QString quantita = token.mid(piu + 1);
    const QString zeri = quantita.size() == 1 ? QStringLiteral("00")
        : quantita.size() == 2                ? QStringLiteral("0")
                                              : QString();
    return token.left(piu + 1) + zeri + quantita;
}

int NumeroArticolo(const QString &token, bool contoProva)
{
    if (contoProva) {
        const qsizetype piu = token.indexOf(QLatin1Char('+'));
        return CifreTesto(piu < 0 ? token.mid(1) : token.mid(1, piu - 1));
    }
    bool ok = false;
    const int numero = token.mid(1, 3).trimmed().toInt(&ok);
    return ok ? numero : 0;
}

QString Settore(int settore)
{
    // The precision is a minimum number of digits: 7 gives 07, while 123 stays 123.
    return QString::asprintf("%.2d", settore);
}

QString Gruppo(int gruppo)
{
    return QString::asprintf("%.4d", gruppo);
}

} // namespace ComandaFileFormat
