#pragma once

#include "ChiusuraScelte.h"
#include "ContoSettings.h"
#include "ContoUi.h"
#include "TouchDialogFrame.h"

class MessageLogSink;
class QLabel;
class TDmTouchTables;

// The closing choice of a bill ("Chiusura"): print and close, close without printing
// again, park and print, head the document to a customer, or cancel. Its result is the
// choice (SceltaChiusura); the heading customer comes back with choice 4. An invoice
// without a customer asks for its heading customer before it is printed or parked: the
// heading customer then comes back with the choice (4 for "Stampa e chiudi").
class TWnChiusura : public TouchDialogFrame {
    Q_OBJECT
public:
    TWnChiusura(TDmTouchTables &dm, const ContoSettings &settings, QWidget *parent = nullptr);
    void Imposta(const ContoChiusura &c);
    const ContoChiusura &Chiusura() const { return m_chiusura; }
    const ChiusuraPulsanti &Pulsanti() const { return m_pulsanti; }

    QLabel *LbTitolo() const { return m_titolo; }
    TColor95Button *BtnStampa() const { return m_stampa; }
    TColor95Button *BtnNo() const { return m_no; }
    TColor95Button *BtnChiudi() const { return m_chiudi; }
    TColor95Button *BtnIntesta() const { return m_intesta; }
    TColor95Button *BtnParcheggia() const { return m_parcheggia; }
    TColor95Button *BtnCancel() const { return m_cancel; }

private:
    void scegli(int scelta);
    void intesta();
    // The customer search and, for the customer whose heading is typed each time, the
    // heading dialog; false when either was cancelled. `digitato`: that customer.
    bool scegliIntestatario(bool &digitato);
    bool fatturaSenzaCliente() const;
    bool buonoEBadge();

    TDmTouchTables &m_dm;
    ContoSettings m_settings;
    ContoChiusura m_chiusura;
    ChiusuraPulsanti m_pulsanti;
    QLabel *m_titolo = nullptr;
    TColor95Button *m_stampa = nullptr;
    TColor95Button *m_no = nullptr;
    TColor95Button *m_chiudi = nullptr;
    TColor95Button *m_intesta = nullptr;
    TColor95Button *m_parcheggia = nullptr;
    TColor95Button *m_cancel = nullptr;
};

// Returns the choice; on 4, and on 6 for an invoice, c.clienteIntesta holds the heading
// customer.
int ShowChiusura(ContoChiusura &c, TDmTouchTables &dm, const ContoSettings &settings,
    MessageLogSink *log, QWidget *parent = nullptr);
