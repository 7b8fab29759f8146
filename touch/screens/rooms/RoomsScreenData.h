#pragma once

#include "TavoliWatch.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One room of T_sala, in the table's order.
struct SalaRow {
    int id = 0;
    QString descrizione;
    QString flSalaErrori; // "S": the room that collects orders whose table was unknown
};

// One table as the rooms screen shows it.
struct TavoloRow {
    int id = 0;
    QString idAlternativo;
    int idSala = 0;
    int nrPosti = 0;
    int nrPostiUnione = 0;
    int idTavoloUnione = 0;
    QString flStato;
    QString flParcheggiato;
    int nrCoperti = 0;
    QVariant flTipoConto; // null: no document kind
    QString ddNomePrenotazione;
};

// What the rooms screen reads and changes, from the rooms data module and the order
// module's table queries; the program wires the modules (DmRoomsScreenData).
class RoomsScreenData {
public:
    virtual ~RoomsScreenData() = default;

    virtual QList<SalaRow> Sale() = 0;
    // The tables of a room in display order (number part of the name, rest, ID).
    virtual QList<TavoloRow> TavoliSala(int sala) = 0;
    // The table row read again; nullopt when the table has no row.
    virtual std::optional<TavoloRow> Tavolo(int tavolo) = 0;
    // The state of every table, in one flat read (the map's periodic look).
    virtual QList<StatoTavolo> StatiTavoli() = 0;
    // The table's room; 0 when the table has no row or no room.
    virtual int GetSalaTavolo(int tavolo) = 0;
    // "N" when the room has no row.
    virtual QString GetSalaErrori(int sala) = 0;
    // -1 when the table has no row.
    virtual int GetNrPostiUnione(int tavolo) = 0;
    virtual int GetTavoloPrincipale(int tavolo) = 0;
    virtual QString GetNomeTavolo(int tavolo) = 0;
    // The typed table number or name; shows "Tavolo nr. ... inesistente!" when none.
    virtual bool FindTavolo(int &tavolo, const QString &text) = 0;

    virtual int GetNrTavoliSala(int sala) = 0;
    virtual int GetNrTavoliOccupatiSala(int sala) = 0;
    virtual int GetNrTavoliSalaErrori(int sala) = 0;
    virtual int GetNrTavoliContoSala(int sala) = 0;

    // The parameter row's FL_COMPATTATAVOLI.
    virtual bool IsCompattaTavoli() = 0;
    virtual bool ExistMenuGiorno() = 0;
    virtual bool ExistComandeAperte() = 0;
    virtual void PulisciSale() = 0;
    // A document is being printed (the order module's flag).
    virtual bool StampaDocumentoInCorso() = 0;
    // The split-bill flag of the order module.
    virtual void SetContiDivisi(bool on) = 0;
    // The table button's hint: appends the table's open order to hint.
    virtual void GetHintTavolo(int tavolo, const QString &nome, QString &hint) = 0;
};
