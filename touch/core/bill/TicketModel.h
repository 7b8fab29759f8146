#pragma once

#include "ContoUi.h"
#include "OperationError.h"

#include <QList>
#include <QString>
#include <stdexcept>

class Database;

// A meal-ticket issuer (Tab_tick) with its face values IMPORTO1..IMPORTO10 that are set.
struct DittaTicket {
    int id = 0;
    QString descrizione;
    QList<long double> tagli;
};

// The issuers in ID order.
QList<DittaTicket> LeggiDitteTicket(Database &cuvo);

// A refusal of the meal-ticket rows: more different face values than the four rows of a
// bill, a voucher amount that is not a number.
class ETicket : public RefusedError {
public:
    explicit ETicket(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The meal-ticket dialog's rows ("Gestione Ticket"): four rows of count x face value,
// each of one issuer, shown on four detail buttons, and the voucher of the venue's
// voucher customer. Amounts are summed in cents.
class TicketModel {
public:
    // One detail button: what it shows and the bill row (1..4) it stands for, 0 none.
    struct Dettaglio {
        int ditta = 0;
        long double valore = 0;
        int numero = 0;
        int riga = 0;
    };

    TicketModel(const ContoTicket &ticket, long double netto, int clienteBuono);

    const ContoTicket &Ticket() const { return m_ticket; }
    const Dettaglio &DettaglioAt(int k) const { return m_dettagli[k]; }
    int DittaCorrente() const { return m_ditta; }
    void SetDittaCorrente(int ditta) { m_ditta = ditta; }
    // -1 when no detail button is selected.
    int DettaglioSelezionato() const { return m_selezionato; }
    void SelezionaDettaglio(int k);
    bool ModoBuono() const { return m_modoBuono; }
    void SetModoBuono(bool on) { m_modoBuono = on; }
    int ClienteBuono() const { return m_clienteBuono; }

    // Value x count of the detail buttons of the current issuer.
    long double SubtotaleDitta() const;
    // The net less tickets and voucher, never below 0.
    long double DaPagare() const;

    // Commits the typed face value (the text of the face-value edit, 0 when it does not
    // read as a number) with the quantity: into the selected detail button, else the
    // first empty one, and its row. Throws ETicket (nothing committed) when a fifth
    // different value would need a row.
    void Conferma(const QString &taglio, int quantita);
    // The voucher amount typed in voucher mode; a text that is not a number throws
    // ETicket and changes nothing.
    void ConfermaBuono(const QString &importo);

private:
    void ricalcolaTotale();

    ContoTicket m_ticket;
    long double m_netto = 0;
    int m_clienteBuono = 0;
    Dettaglio m_dettagli[4];
    int m_ditta = 0;
    int m_selezionato = -1;
    bool m_modoBuono = false;
};
