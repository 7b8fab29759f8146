/*
 * Decides from table states and seat counts what a join, a division or a move of lines does,
 * without touching any row. ValutaUnione classifies a join and Rifiutata tells whether that class
 * is a refusal; PianificaSpostamento plans a move. The last two functions call TDmModificaTavolo
 * and turn its failure codes into exceptions.
 */
#include "TableMoves.h"

#include "TDmModificaTavolo.h"
#include "TableErrors.h"

namespace TableMoves {

bool ConComanda(TableState stato)
{
    return stato == TableState::Comanda || stato == TableState::Fine;
}

Unione ValutaUnione(int sorgente, int destinazione, TableState s, TableState d)
{
    if (sorgente == destinazione)
        return Unione::StessoTavolo;
    if (d == TableState::Unito)
        return Unione::DestinazioneUnita;
    // Must follow the two refusals above: a free table is still refused onto itself or onto a
    // joined one.
    if (s == TableState::Libero)
        return Unione::SoloTavoli;
    const bool destSenzaComanda = d == TableState::Libero || d == TableState::Riservato;
    if (s == TableState::Riservato && d == TableState::Libero)
        return Unione::RiservatoSuLibero;
    if (ConComanda(s) && destSenzaComanda)
        return Unione::ComandaSuLiberoORiservato;
    if (s == TableState::Riservato && (ConComanda(d) || d == TableState::Riservato))
        return Unione::SoloTavoli;
    // Reached by an order joined onto an order, and by whatever pair the checks above leave over,
    // such as a source in state U.
    return Unione::UnioneComande;
}

bool Rifiutata(Unione unione)
{
    // Names the allowed outcomes, so a value added to Unione counts as refused until it is listed
    // here.
    return unione != Unione::SoloTavoli && unione != Unione::UnioneComande;
}

QString TestoStessoTavolo(const QString &sorgente)
{
    return QStringLiteral("Non e' possibile unire il tavolo nr. ") + sorgente
        + QStringLiteral(" con se' stesso!");
}

QString TestoDestinazioneUnita(const QString &destinazione, const QString &principale)
{
    return QStringLiteral("Impossibile effettuare l'unione\n\rIl tavolo ") + destinazione
        + QString::fromUtf8(" è unito al tavolo ") + principale;
}

int PostiUnione(int postiDest, int postiUnioneDest, int postiSorg, int postiUnioneSorg)
{
    // A plain 4-seat destination and a source with 2 own but 6 joined seats give 4 + 6 = 10.
    return (postiUnioneDest != 0 ? postiUnioneDest : postiDest)
        + (postiUnioneSorg != 0 ? postiUnioneSorg : postiSorg);
}

QVariant PostiDopoDivisione(int postiUnionePrincipale, int postiTavolo, int postiPrincipale)
{
    // From 10 joined seats a 4-seat table leaves 6: null if the main table has 6 of its own, else
    // 6 is returned.
    const int resto = postiUnionePrincipale - postiTavolo;
    return resto == postiPrincipale ? QVariant() : QVariant(resto);
}

Spostamento PianificaSpostamento(TableState d, bool tutto)
{
    Spostamento p;
    // With an order already at the destination all three flags stay false; without one, tutto
    // picks exactly one of the other two.
    p.nuovaComanda = !ConComanda(d);
    p.passaOrdine = p.nuovaComanda && tutto;
    p.nuovoNumero = p.nuovaComanda && !tutto;
    return p;
}

void SeguonoRighePalmari(TDmModificaTavolo &numeri, int sorgente, int destinazione)
{
    if (numeri.SpostaRighePalmari(sorgente, destinazione) < 0)
        throw EUnione(QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                                     "dall'acquisizione automatica degli ordini."));
}

int NuovoNumeroComanda(TDmModificaTavolo &numeri, int cassa)
{
    const int numero = numeri.GetNuovoProgressivoCassa(0, cassa, true);
    if (numero == -1)
        throw EProgComanda(QStringLiteral(
            "ATTENZIONE!!!\n\rL'acquisizione dati dalle penne ottiche ha interferito con il "
            "programma nell'assegnazione del numero progressivo della comanda.\n\rRipetere la "
            "presente operazione che verra' annullata\n\rSe il problema sussiste contattare "
            "l'assistenza"));
    return numero;
}

} // namespace TableMoves
