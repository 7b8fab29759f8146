#pragma once

#include "RigheDivise.h"

#include <QObject>

class Database;
class TDmSaleTouch;
class TDmOpenOrder;
class TDmTouchTables;

// The split-bill data module: reads a table's open order into the rows of the split-bill
// form, writes the rows still to pay back as the open order and takes the billed amount
// off its header, and gives the order screen the total of the part being billed.
//
// Each write-back (lines, variants, messages, header and covers together) is one
// transaction of CUVORO, or runs inside the caller's when one is open: a failure leaves
// the open order as it was and reaches the caller. The caller holds the table lock.
class TDmContiDivisi : public QObject {
    Q_OBJECT
public:
    // cuvo: the sale database (CUVORO), the connection dm and rooms work on.
    TDmContiDivisi(
        Database &cuvo, TDmTouchTables &dm, TDmSaleTouch &rooms, QObject *parent = nullptr);

    // ---- reading
    // The open order (operation, fraction 0) of the table; false without one.
    bool GetOperazioneTavolo(int tavolo, int &operazione, int &frazionamento);
    // The lines of the open order, each followed by its variants when it has them.
    RigheDivise CaricaComanda(int operazione, int frazionamento);
    // True when the open order's line has variants.
    bool EsistonoVarianti(int operazione, int riga);
    // The messages of the open order's lines.
    std::vector<MessaggioRiga> MessaggiComanda(int operazione, int frazionamento);

    // ---- writing back
    // Rewrites the table's open order lines and variants from the rows still to pay (RIGA
    // 1, 2, ...), with the messages moved to their lines' new numbers.
    void AggiornaComandaRestante(const RigheDivise &restante, int tavolo);
    // Takes the billed amount off the open order's IMPORTO and, with copertiDalleRighe,
    // sets the table's covers to those still in the order (a step bill takes covers away;
    // the parts of an equal split leave the table its guests); nothing for an amount of 0.
    void AggiornaTestataRestante(
        long double importoFatturato, int tavolo, bool copertiDalleRighe = true);
    // Both of the above in one transaction.
    void ScriviRestante(const RigheDivise &restante, long double importoFatturato, int tavolo,
        bool copertiDalleRighe = true);
    // Everything was billed: deletes the table's open order and frees the table, and
    // gives 0. When handheld lines were parked for the table meanwhile, the table is not
    // freed: its order keeps its number and holds those lines only (taken over through
    // openOrder), and their number is given. OperationError when the lock row stays
    // busy (nothing changed), DbError on a failure.
    int LiberaTavolo(int tavolo, TDmOpenOrder &openOrder);

    // ---- the part being billed, for the order screen's total in split-bill mode
    // The rows the parts are taken from and the rows of the part being billed; parti > 0
    // marks an equal split, where the part `parte` (1..parti) of the destination is
    // billed. The rows must outlive their use here; nullptr clears.
    void SetSorgente(const RigheDivise *sorgente) { m_sorgente = sorgente; }
    void SetDestinazione(const RigheDivise *destinazione, int parti = 0, int parte = 0);
    const RigheDivise &GetMemSorgente() const;
    const RigheDivise &GetMemDest() const;
    // The amount of the part being billed (its rows with their variants, or its equal
    // share); 0 without a destination or on any failure.
    long double GetTotaleDestinazione() const;

private:
    void aggiornaCopertiTavolo(int tavolo, int coperti);
    void transazione(const std::function<void()> &lavoro);

    Database &m_cuvo;
    TDmTouchTables &m_dm;
    TDmSaleTouch &m_rooms;
    const RigheDivise *m_sorgente = nullptr;
    const RigheDivise *m_destinazione = nullptr;
    int m_parti = 0;
    int m_parte = 0;
};
