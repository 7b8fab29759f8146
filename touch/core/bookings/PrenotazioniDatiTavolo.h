#pragma once

#include "DatiTavoloSource.h"

class Database;
class TDmPrenotazioni;

// The table-data dialog's data: the table row, the bookings of an open order, and the
// booking saved for the table through the bookings module, which takes it up at once.
class PrenotazioniDatiTavolo : public DatiTavoloSource {
public:
    PrenotazioniDatiTavolo(Database &cuvo, TDmPrenotazioni &prenotazioni);

    std::optional<DatiTavolo> Tavolo(int id) override;
    QList<PrenotazioneTavolo> PrenotazioniOperazione(int nrOperazione) override;
    void SalvaPrenotazioneTavolo(
        int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra) override;

private:
    Database &m_db;
    TDmPrenotazioni &m_prenotazioni;
};
