#pragma once

#include "RoomsScreenData.h"

class TDmSaleTouch;
class TDmTouchTables;

// The rooms screen's data from the program's modules: the rooms data module for the
// counts, joins and the clearing of the rooms, the order module for the room cursor,
// the room's table list (cdsTavoli), the table rows and the shared flags.
class DmRoomsScreenData : public RoomsScreenData {
public:
    DmRoomsScreenData(TDmSaleTouch &rooms, TDmTouchTables &tables);

    QList<SalaRow> Sale() override;
    QList<TavoloRow> TavoliSala(int sala) override;
    std::optional<TavoloRow> Tavolo(int tavolo) override;
    QList<StatoTavolo> StatiTavoli() override;
    int GetSalaTavolo(int tavolo) override;
    QString GetSalaErrori(int sala) override;
    int GetNrPostiUnione(int tavolo) override;
    int GetTavoloPrincipale(int tavolo) override;
    QString GetNomeTavolo(int tavolo) override;
    bool FindTavolo(int &tavolo, const QString &text) override;
    int GetNrTavoliSala(int sala) override;
    int GetNrTavoliOccupatiSala(int sala) override;
    int GetNrTavoliSalaErrori(int sala) override;
    int GetNrTavoliContoSala(int sala) override;
    bool IsCompattaTavoli() override;
    bool ExistMenuGiorno() override;
    bool ExistComandeAperte() override;
    void PulisciSale() override;
    bool StampaDocumentoInCorso() override;
    void SetContiDivisi(bool on) override;
    void GetHintTavolo(int tavolo, const QString &nome, QString &hint) override;

private:
    TDmSaleTouch &m_rooms;
    TDmTouchTables &m_tables;
};
