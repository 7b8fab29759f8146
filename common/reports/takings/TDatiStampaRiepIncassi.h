#pragma once

#include <QDateTime>
#include <QString>

// The period and filters of a takings summary, filled by its dialog and handed to the
// aggregation and to each report. A 0 or empty filter takes everything.
struct TDatiStampaRiepIncassi {
    QDateTime inizio; // first instant of the period
    QDateTime fine; // last instant, seconds included
    int cassa = 0; // TAB_CASS ID
    bool perGiorno = false;
    int sala = 0; // T_SALA ID
    QString descrizioneSala;
    QString utente; // Venditat.UTENTE
    int operatore = 0; // Venditat.OPERATORE
    QString descrizioneOperatore;
};
