#pragma once

#include "ModalResult.h"
#include "TicketModel.h"
#include "TouchDialogFrame.h"

#include <QList>

class MessageLogSink;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class TDettTicketColor95Button;

// The meal-ticket dialog ("Gestione Ticket"): one button per issuer (the issuer with
// [Generale] TicketPerTagli gets a panel of its face values instead), four detail
// buttons for the bill's four rows of count x face value, the face-value edit with its
// keys and the quantity; "Altro" commits the value typed, OK commits and closes. With
// a voucher customer ([Personalizzazioni] ClienteBuono) the "Buono" button takes the
// voucher amount.
class TWnTicket : public TouchDialogFrame {
    Q_OBJECT
public:
    TWnTicket(const QList<DittaTicket> &ditte, int ticketPerTagli, int clienteBuono,
        const ContoTicket &ticket, long double netto, QWidget *parent = nullptr);

    const TicketModel &Modello() const { return m_modello; }
    // The issuer button "BtnDitta" + ID, the detail button k (0..3), the face value n (1..10).
    TColor95Button *Ditta(int id) const;
    TDettTicketColor95Button *Dettaglio(int k) const { return m_dettagli.value(k); }
    TColor95Button *Taglio(int n) const;
    TColor95Button *BtnBuono() const { return m_btnBuono; }
    TColor95Button *Tasto(const QString &caption) const;
    QLineEdit *EtTaglio() const { return m_etTaglio; }
    QLabel *LbQuantita() const { return m_lbQuantita; }
    QLabel *LbDaPagare() const { return m_lbDaPagare; }
    QLabel *LbTotTicket() const { return m_lbTotTicket; }
    QLabel *LbBuono() const { return m_lbBuono; }
    QWidget *PnTagli() const { return m_pnTagli; }
    QWidget *PnDettagli() const { return m_pnDettagli; }

    // "Altro": commits the typed value; false (after the error) when it was refused.
    bool Altro();

private:
    // The issuers' panel, how many keys it holds, and the issuer whose face values have
    // keys of their own (nullptr: none).
    struct Ditte {
        QWidget *pannello = nullptr;
        int tasti = 0;
        const DittaTicket *tagli = nullptr;
    };
    Ditte costruisciDitte(int ticketPerTagli);
    void costruisciTagli(const DittaTicket *tagli);
    void costruisciDettagli();
    QGridLayout *costruisciTotali(long double netto);
    void costruisciTastiera(QVBoxLayout *destra);
    void scegliDitta(int id, bool conTaglio);
    void scegliDettaglio(int k);
    void buono();
    void tasto(const QString &caption);
    void mostraDettaglio(int k);
    void mostraTotali();
    QString descrizione(int ditta) const;

    QList<DittaTicket> m_ditte;
    int m_clienteBuono;
    TicketModel m_modello;
    QList<TColor95Button *> m_btnDitte;
    QList<TColor95Button *> m_tagli;
    QList<TDettTicketColor95Button *> m_dettagli;
    QList<TColor95Button *> m_tasti;
    TColor95Button *m_btnBuono = nullptr;
    QWidget *m_pnTagli = nullptr;
    QWidget *m_pnDettagli = nullptr;
    QLineEdit *m_etTaglio = nullptr;
    QLabel *m_lbX = nullptr;
    QLabel *m_lbQuantita = nullptr;
    QLabel *m_lbTotDitta = nullptr;
    QLabel *m_lbSubDitta = nullptr;
    QLabel *m_lbTotTicket = nullptr;
    QLabel *m_lbBuonoTitolo = nullptr;
    QLabel *m_lbBuono = nullptr;
    QLabel *m_lbDaPagare = nullptr;
};

// On OK the rows, the tickets total and the voucher into ticket. Returns mrOk or mrCancel.
ModalResult ShowTicket(ContoTicket &ticket, long double netto, const QList<DittaTicket> &ditte,
    int ticketPerTagli, int clienteBuono, MessageLogSink *log, QWidget *parent = nullptr);
