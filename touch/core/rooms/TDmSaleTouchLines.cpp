// Moving one order line into another order, renumbering and totals: the open-order work
// the back office's tables view shares.
#include "OpenOrderMerge.h"
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"

using namespace SaleTouchSql;

// Packs the source line's key and values into one Riga for OpenOrderMerge; the quantity travels
// apart because a move may take only part of a line. The destination key comes as operation then
// fraction, the source key as fraction then operation: with plain ints a swapped pair still
// compiles.
void TDmSaleTouch::UnisciRigaComanda(int opDestinazione, int frazDestinazione, bool togli,
    const QString &flRecordEsportato, const QString &descrizione, double prezzoUnitario,
    double quantita, double nrTransazione, int articolo, int rigaSorgente, int frazSorgente,
    int opSorgente)
{
    OpenOrderMerge::Riga l;
    l.operazione = opSorgente;
    l.frazionamento = frazSorgente;
    l.riga = rigaSorgente;
    l.articolo = articolo;
    l.descrizione = descrizione;
    l.prezzoUnitario = prezzoUnitario;
    l.nrTransazione = nrTransazione;
    l.flRecordEsportato = flRecordEsportato;
    OpenOrderMerge(m_cuvo).UnisciRigaComanda(opDestinazione, frazDestinazione, togli, l, quantita);
}

// Opens no transaction, so SpostaComanda can run it inside its own; RinumeraRigheComanda is the
// entry that wraps it.
void TDmSaleTouch::rinumera(int operazione, int frazionamento)
{
    OpenOrderMerge(m_cuvo).RinumeraRigheComanda(operazione, frazionamento);
}

void TDmSaleTouch::RinumeraRigheComanda(int operazione, int frazionamento)
{
    Transazione([&] { rinumera(operazione, frazionamento); });
    // Reached only if the transaction block did not throw.
    m_cuvo.flushTable(s("TempVenditad"));
}

// Swaps the pair on the way: aggiornaTotali(0, 57) calls the merge with operation 57, fraction 0.
void TDmSaleTouch::aggiornaTotali(int frazionamento, int operazione)
{
    OpenOrderMerge(m_cuvo).AggiornaTotaliComanda(operazione, frazionamento);
}

void TDmSaleTouch::AggiornaTotaliComanda(int frazionamento, int operazione)
{
    aggiornaTotali(frazionamento, operazione);
}
