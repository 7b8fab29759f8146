#pragma once

#include "DatiTavoloSource.h"

class Database;
class ProgramIni;
class TDmPrenotazioni;

// The table-data dialog's data: the table row, the bookings of an open order, and the
// booking saved for the table through the bookings module, which takes it up at once.
class PrenotazioniDatiTavolo : public DatiTavoloSource {
public:
    // ini: the run's INI files (not owned).
    PrenotazioniDatiTavolo(ProgramIni &ini, Database &cuvo, TDmPrenotazioni &prenotazioni);

    std::optional<DatiTavolo> Tavolo(int id) override;
    QList<PrenotazioneTavolo> PrenotazioniOperazione(int nrOperazione) override;
    void SalvaPrenotazioneTavolo(
        int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra) override;
    bool GestioneAsporto() override;

private:
    ProgramIni &m_ini;
    Database &m_db;
    TDmPrenotazioni &m_prenotazioni;
};
