#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The data the table-data dialog shows and saves: the program wires the tables and the
// bookings module, tests a fixture.
struct DatiTavolo {
    int id = 0;
    QString idAlternativo; // ID_ALTERNATIVO
    // The read-only edits, as text (empty for a field without value).
    QString nrPosti; // NR_POSTI
    QString nrCoperti; // NR_COPERTI
    QString nrPostiUnione; // NR_POSTI_UNIONE
    QString nrOpProgressivo; // NR_OP_PROGRESSIVO
    QString nrPrenotazione; // NR_PRENOTAZIONE
    QString descrizione; // DESCRIZIONE
};

struct PrenotazioneTavolo {
    QString nome; // DD_NOME
    QDateTime dataOra; // DT_PRENOTAZIONE
    QString servizio; // DESCRIZIONE of the set menu (MenuT) CT_SERVIZIO names
};

class DatiTavoloSource {
public:
    virtual ~DatiTavoloSource() = default;
    // The T_tavolo row by ID; nullopt when there is none.
    virtual std::optional<DatiTavolo> Tavolo(int id) = 0;
    // The bookings of M_Prenotazioni_T with this NR_OPERAZIONE.
    virtual QList<PrenotazioneTavolo> PrenotazioniOperazione(int nrOperazione) = 0;
    // Select the bookings of the bookings module's current day, save the booking for
    // the table (a new one when bookingId is -1), then refresh the booking count once.
    virtual void SalvaPrenotazioneTavolo(
        int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra)
        = 0;
    // [Prenotazioni] GestioneAsporto of the sale settings, read when the dialog opens.
    virtual bool GestioneAsporto() = 0;
};
