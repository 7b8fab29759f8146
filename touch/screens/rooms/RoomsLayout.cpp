/*
 * Computes sizes, grid positions, filter decisions and label texts from plain values, keeping no
 * state between calls. ContaCelle gives the number of columns or rows that fit, and
 * PosizioneTavolo places buttons with the same 2 pixel gap, so a change of the gap must be made in
 * both.
 */
#include "RoomsLayout.h"

#include "TouchCodeTables.h"

#include <algorithm>

namespace RoomsLayout {

// Only the table buttons shrink, from 77 by 72 to 70 by 64; the room sizes keep their defaults.
Misure CalcolaMisure(bool risoluzione800x600)
{
    Misure m;
    if (risoluzione800x600) {
        m.altezzaTavolo = 64;
        m.larghezzaTavolo = 70;
    }
    return m;
}

int ContaCelle(int estensione, int dimensione)
{
    // A negative size could keep x from growing: with -2 the step would be 0 and the loop would
    // not end.
    if (dimensione <= 0)
        return 0;
    int n = 0;
    int x = 2;
    while (x < estensione) {
        x += dimensione;
        // With extent 800 and size 70 the 11th button ends at 792 and counts; the 12th would end
        // at 864 and does not.
        if (estensione >= x)
            ++n;
        x += 2;
    }
    return n;
}

QPoint PosizioneTavolo(int n, int colonne, int larghezza, int altezza)
{
    // ContaCelle can return 0, which would divide by zero here. With 11 columns of 70 by 64,
    // button 12 is in column 1 of row 1, at (86, 68).
    const int c = std::max(colonne, 1);
    return {14 + (n % c) * (larghezza + 2), 2 + (n / c) * (altezza + 2)};
}

int AltezzaSala(int altezzaColonna, int sale, int altezzaMax)
{
    // A column of 600 with 10 rooms gives 58 each; with 6 rooms it gives 98, cut to a maximum of
    // 80.
    return std::min(altezzaColonna / std::max(sale, 1) - 2, altezzaMax);
}

bool PassaFiltro(
    TableState stato, const QString &parcheggiato, TableState filtro, bool vistaParcheggiati)
{
    if (filtro == FiltroTutti)
        return true;
    // The parked view matters only for FiltroComandaFine; a single state is compared directly.
    if (filtro != FiltroComandaFine)
        return stato == filtro;
    const bool occupato = stato == TableState::Comanda || stato == TableState::Fine;
    if (!vistaParcheggiati)
        return occupato;
    return occupato && parcheggiato == QLatin1String("S");
}

bool VisibileDopoAggiornamento(const QString &stato, TableState filtro, bool vistaParcheggiati)
{
    if (filtro == FiltroTutti)
        return true;
    if (TableStateCode(stato) == filtro)
        return true;
    return filtro == FiltroComandaFine && !vistaParcheggiati
        && (stato == QLatin1String("C") || stato == QLatin1String("T"));
}

bool FiltroNascondeTavolo(
    const QString &stato, const QString &parcheggiato, TableState filtro, bool vistaParcheggiati)
{
    const bool occupato = stato == QLatin1String("C") || stato == QLatin1String("T");
    if (filtro != FiltroComandaFine && filtro != FiltroTutti)
        return filtro != TableStateCode(stato);
    // In the parked view the mark alone decides; the state is not looked at.
    if (filtro == FiltroComandaFine && vistaParcheggiati)
        return parcheggiato != QLatin1String("S");
    if (filtro == FiltroComandaFine)
        return !occupato;
    return false;
}

QString TestoOccupazione(int occupati, int tavoli)
{
    // Whole-number division cuts the fraction, so 2 of 3 tables show 66%; a room without tables
    // shows 0%.
    const int percento = tavoli > 0 ? occupati * 100 / tavoli : 0;
    return QStringLiteral("  %1%").arg(percento);
}

QString TestoTipoConto(const QVariant &flTipoConto)
{
    if (flTipoConto.isNull())
        return {};
    bool ok = false;
    const int tipo = flTipoConto.toInt(&ok);
    if (!ok)
        return {};
    switch (tipo) {
    case 1:
        return QStringLiteral("Scontrino");
    case 2:
        return QStringLiteral("Ricevuta");
    case 3:
        return QStringLiteral("Fattura");
    case 4:
        return QStringLiteral("C Prova");
    default:
        return {};
    }
}

QString TestaTavolo(const QVariant &flTipoConto, const QString &nomePrenotazione)
{
    const QString tipo = TestoTipoConto(flTipoConto);
    return tipo.isEmpty() ? nomePrenotazione : tipo;
}

QString TestaTavoloAggiornato(const QVariant &flTipoConto, const QString &nomePrenotazione)
{
    return nomePrenotazione.isEmpty() ? TestoTipoConto(flTipoConto) : nomePrenotazione;
}

QString TestoCoperti(int coperti, int posti, int postiUnione)
{
    // A joined count of 0 means no join: 3 covers, 4 seats and 8 joined seats give "3/8".
    const int sedie = postiUnione != 0 ? postiUnione : posti;
    return coperti > 0 ? QStringLiteral("%1/%2").arg(coperti).arg(sedie) : QString::number(sedie);
}

QString CaptionTavolo(int id, const QString &idAlternativo)
{
    return (idAlternativo.isEmpty() ? QString::number(id) : idAlternativo) + QLatin1Char('\n');
}

} // namespace RoomsLayout
