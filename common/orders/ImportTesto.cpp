/*
 * Takes numbers, letters and file names out of handheld texts one character at a time, dropping or
 * refusing what does not fit instead of raising an error.
 */
#include "ImportTesto.h"

#include "UtilsNumber.h"

int CifreTesto(const QString &testo)
{
    QString cifre;
    for (const QChar c : testo) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cifre += c;
    }
    // toInt fails both on an empty string and on a number too large for an int, and either case
    // gives 0.
    bool ok = false;
    const int valore = cifre.toInt(&ok);
    return ok ? valore : 0;
}

QString LettereTesto(const QString &testo)
{
    QString lettere;
    for (const QChar c : testo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            lettere += c;
    }
    return lettere;
}

double TestoToFloat(const QString &testo)
{
    static const QString ammessi = QStringLiteral("0123456789,-./:;");
    QString resto;
    for (const QChar c : testo) {
        if (ammessi.contains(c))
            resto += c;
    }
    return StrToFloatDefault(resto, 0);
}

bool NomeFileComandaValido(const QString &nome)
{
    if (nome.isEmpty())
        return false;
    // The ranges are compared by hand because QChar's own letter test would also accept accented
    // letters.
    for (const QChar c : nome) {
        const bool cifra = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool lettera = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!cifra && !lettera)
            return false;
    }
    return true;
}
