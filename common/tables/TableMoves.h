#pragma once

#include "TableStates.h"

#include <QString>
#include <QVariant>

class TDmModificaTavolo;

// The rules of joining a table onto another, dividing it off again and moving an order
// from one table to another: the same in the touch program's rooms screen and in the
// back office's tables view. Each program reads and writes its table rows itself (the
// touch program also sets the handheld flags FL_P1..FL_P5 of every row it writes, the
// back office does not); what it decides, and the texts both show, are here.
namespace TableMoves {

// A table whose order is open: state C, or T (its bill printed).
bool ConComanda(TableState stato);

// What a join of the source onto the destination does, by the two tables' states.
enum class Unione {
    SoloTavoli, // only the table rows change: the source is free, or reserved onto a
                // table with an order or a reservation
    UnioneComande, // the source's order goes into the destination's, then the rows
    StessoTavolo, // refused: the source is the destination
    DestinazioneUnita, // refused: the destination is joined to another table
    RiservatoSuLibero, // refused: a reserved table onto a free one
    ComandaSuLiberoORiservato, // refused: a table with an order onto one without
};
// The checks in their order; the destination's room is checked before them.
Unione ValutaUnione(int sorgente, int destinazione, TableState s, TableState d);
bool Rifiutata(Unione unione);

// The refusal texts both programs share. The touch program names a table by its name
// (ID_ALTERNATIVO) and finds the main table by following the joins; the back office
// names it by its number and takes the destination's own ID_TAVOLO_UNIONE.
QString TestoStessoTavolo(const QString &sorgente);
QString TestoDestinazioneUnita(const QString &destinazione, const QString &principale);

// The destination's NR_POSTI_UNIONE after a join: its joined seats when it has any, else
// its own seats, plus the source's counted the same way (a main table brings the tables
// joined to it).
int PostiUnione(int postiDest, int postiUnioneDest, int postiSorg, int postiUnioneSorg);
// The main table's NR_POSTI_UNIONE after one table is divided off: null when only its
// own seats are left.
QVariant PostiDopoDivisione(int postiUnionePrincipale, int postiTavolo, int postiPrincipale);

// A move of lines to a destination in state d, of every line of the source whole
// (tutto) or not.
struct Spostamento {
    // The destination has no order: a header is written for it.
    bool nuovaComanda = false;
    // ...and every line goes: the source's order changes table with its number, waiter
    // and time, and the source is left free.
    bool passaOrdine = false;
    // ...and only some go: the new order takes a new number, no waiter, the time of now.
    bool nuovoNumero = false;
};
Spostamento PianificaSpostamento(TableState d, bool tutto);

// The handheld lines parked for the source follow its order to the destination: the
// guests who ordered them sit there now. EUnione when the handheld import holds them.
void SeguonoRighePalmari(TDmModificaTavolo &numeri, int sorgente, int destinazione);
// The number of the order a move opens at the destination; EProgComanda when the
// handheld import took it meanwhile. (The touch program's repeat of a table's last sale
// tells the waiter to leave the order first, in a text of its own.)
int NuovoNumeroComanda(TDmModificaTavolo &numeri, int cassa);

} // namespace TableMoves
