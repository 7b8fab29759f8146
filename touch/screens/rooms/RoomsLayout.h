#pragma once

#include "TableStates.h"

#include <QPoint>
#include <QString>
#include <QVariant>

// The rules of the rooms screen that need no widgets: the sizes of the buttons, the
// grid of a page of tables, the state filter and the texts of the buttons and labels.
namespace RoomsLayout {

struct Misure {
    int altezzaTavolo = 72;
    int larghezzaTavolo = 77;
    int larghezzaSala = 93;
    int altezzaMaxSala = 80;
};
Misure CalcolaMisure(bool risoluzione800x600);

// How many buttons of that size fit along the extent: starting at 2, each button
// counts when it ends inside the extent, with 2 pixels between buttons.
int ContaCelle(int estensione, int dimensione);
// Top left of the n-th button (from 0) of a page: rows of `colonne` buttons from
// (14, 2), 2 pixels apart.
QPoint PosizioneTavolo(int n, int colonne, int larghezza, int altezza);
// The room buttons' height: the column shared among the rooms (0 counts as 1), at most
// the maximum.
int AltezzaSala(int altezzaColonna, int sale, int altezzaMax);

// Filters: a table state, ComandaFine for "C" or "T", Tutti for all.
constexpr TableState FiltroComandaFine = TableState::ComandaFine;
constexpr TableState FiltroTutti = TableState::Tutti;
// A table with state code `stato` and parked mark `parcheggiato` passes the filter.
bool PassaFiltro(
    TableState stato, const QString &parcheggiato, TableState filtro, bool vistaParcheggiati);
// Whether a repainted table stays visible: its parked mark is not looked at, so in the
// parked view a repainted table is hidden until a filter is chosen again.
bool VisibileDopoAggiornamento(const QString &stato, TableState filtro, bool vistaParcheggiati);
// Whether going to the table must first choose "Tutti".
bool FiltroNascondeTavolo(
    const QString &stato, const QString &parcheggiato, TableState filtro, bool vistaParcheggiati);

// Second line of a room button: two blanks, the share of tables in state C or T, "%".
QString TestoOccupazione(int occupati, int tavoli);
// The document kind's text (1 "Scontrino", 2 "Ricevuta", 3 "Fattura", 4 "C Prova"),
// empty for none or another value.
QString TestoTipoConto(const QVariant &flTipoConto);
// Head label when the page is built: the document kind, else the booking name.
QString TestaTavolo(const QVariant &flTipoConto, const QString &nomePrenotazione);
// Head label when a button is repainted: the booking name, else the document kind.
QString TestaTavoloAggiornato(const QVariant &flTipoConto, const QString &nomePrenotazione);
// Covers label: covers "/" seats, or the seats alone without covers; the seats are the
// joined seats when there are some.
QString TestoCoperti(int coperti, int posti, int postiUnione);
// Caption of a table button: its name, else its ID, and a line feed.
QString CaptionTavolo(int id, const QString &idAlternativo);

} // namespace RoomsLayout
