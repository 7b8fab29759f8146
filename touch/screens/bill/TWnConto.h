#pragma once

#include "TDmConto.h"
#include "TouchDialogFrame.h"

class MessageLogSink;
class QGridLayout;
class QLabel;
class QTimer;
class QVBoxLayout;
class TLEDLabel;

// The bill and payment window ("Conto"): the total, discount, what is not paid in
// money, the amount to pay, cash, card, change, badge, meal tickets, voucher,
// surcharge and tip on LED displays, the payment buttons on the left and the document
// buttons on the right. Every button runs its operation of TDmConto; the window shows
// the result and closes when the module says so.
class TWnConto : public TouchDialogFrame {
    Q_OBJECT
public:
    TWnConto(TDmConto &conto, QWidget *parent = nullptr);

    TDmConto &Modello() const { return m_conto; }
    // Shows every amount of the bill.
    void VisualizzaImporti();
    // Buttons and layout after the set-up (the compact layout with [Generale]
    // Risoluzione800x600).
    void ImpostaPulsanti();

    TLEDLabel *LbTotaleEuro = nullptr;
    TLEDLabel *LbImportoScontatoEuro = nullptr;
    TLEDLabel *LbNonPagato = nullptr;
    TLEDLabel *LbSubTotEuro = nullptr;
    TLEDLabel *LbContantiEuro = nullptr;
    TLEDLabel *LbCartaCrEuro = nullptr;
    TLEDLabel *LbRestoEuro = nullptr;
    TLEDLabel *LbBadgeEuro = nullptr;
    TLEDLabel *LbTicketEuro = nullptr;
    TLEDLabel *LbBuonoEuro = nullptr;
    TLEDLabel *LbMaggiorazione = nullptr;
    TLEDLabel *LbManciaEuro = nullptr;
    TColor95Button *BtnSconto = nullptr;
    TColor95Button *BtnContanti = nullptr;
    TColor95Button *BtnCartaCr = nullptr;
    TColor95Button *BtnBadge = nullptr;
    TColor95Button *BtnTicket = nullptr;
    TColor95Button *BtnBuono = nullptr;
    TColor95Button *BtnMaggiorazione = nullptr;
    TColor95Button *BtnMancia = nullptr;
    TColor95Button *BtnScontrino = nullptr;
    TColor95Button *BtnRicevuta = nullptr;
    TColor95Button *BtnFattura = nullptr;
    TColor95Button *BtnContoProva = nullptr;
    TColor95Button *BtnChiusura = nullptr;
    TColor95Button *BtnBanchetti = nullptr;
    TColor95Button *BtnHelp = nullptr;
    TColor95Button *BtnUscita = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QGridLayout *costruisciPagamento();
    QVBoxLayout *costruisciNonPagato();
    QVBoxLayout *costruisciDocumenti();
    void collegaTasti();
    TColor95Button *pulsante(const QString &caption, const char *name);
    TLEDLabel *display(const char *name);
    QLabel *etichetta(const QString &caption);
    void esegui(void (TDmConto::*operazione)());
    void primaAttivazione();

    TDmConto &m_conto;
    bool m_attivato = false;
};

// The outcome of the bill window for its caller.
struct ContoEsito {
    bool annullaOperazione = false;
    bool chiuso = false;
    bool chiusoParcheggiato = false;
    bool ripetiBadge = false;
    bool modificato = false;
};

// Opens the bill window on the caller's bill and returns its modal result: 1 when the
// sale was closed or the whole operation cancelled, 2 on exit, 0 when the window could
// not open (one already open). On 1 and 2 the bill comes back with the payments
// entered; esito is filled on 1, its modified flag always.
ModalResult WnContoShow(TDmConto &conto, TFieldsVenditat &bill, const ContoApertura &apertura,
    ContoEsito &esito, MessageLogSink *log, QWidget *parent = nullptr);
