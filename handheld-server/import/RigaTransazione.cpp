/*
 * Gives the names of an order line's numbered variant and message fields, from lists filled at the
 * first call.
 */
#include "RigaTransazione.h"

#include <QStringList>

namespace {
// The names of the numbered fields, built once.
QStringList nomiNumerati(const QString &radice, int quanti)
{
    QStringList nomi;
    // Counting from 0 makes index and number agree: entry 3 ends in 3.
    for (int n = 0; n <= quanti; ++n)
        nomi << radice + QString::number(n);
    return nomi;
}
} // namespace

QString RigaTransazione::campoVariante(int n)
{
    static const QStringList nomi = nomiNumerati(QStringLiteral("ID_VARIANTE"), MaxVarianti);
    // A number outside the list is composed on the spot.
    return n >= 0 && n <= MaxVarianti ? nomi.at(n) : QStringLiteral("ID_VARIANTE%1").arg(n);
}

QString RigaTransazione::campoMessaggio(int n)
{
    static const QStringList nomi = nomiNumerati(QStringLiteral("ID_MESSAGGIO"), MaxMessaggi);
    return n >= 0 && n <= MaxMessaggi ? nomi.at(n) : QStringLiteral("ID_MESSAGGIO%1").arg(n);
}
