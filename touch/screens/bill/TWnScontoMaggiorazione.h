#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

class MessageLogSink;
class QLabel;
class TLEDLabel;

// Discount and surcharge in one dialog, for the compact (800x600) bill: the total, the
// discount and the surcharge amounts; "Sconto" and "Maggiorazione" open the discount
// pad on either and close the dialog with OK; "Uscita" closes it with 2. A take-away
// bill gets no discount ("Operazione non consentita").
class TWnScontoMaggiorazione : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnScontoMaggiorazione(QWidget *parent = nullptr);
    void Imposta(long double sconto, long double maggiorazione, double percSconto,
        const QString &tipoConto, long double totale, double percMaggiorazione);

    long double Sconto() const { return m_sconto; }
    long double Maggiorazione() const { return m_maggiorazione; }
    double PercSconto() const { return m_percSconto; }
    double PercMaggiorazione() const { return m_percMaggiorazione; }

    TColor95Button *BtnSconto() const { return m_btnSconto; }
    TColor95Button *BtnMaggiorazione() const { return m_btnMaggiorazione; }
    TColor95Button *BtnUscita() const { return m_btnUscita; }
    QLabel *LbTotale() const { return m_lbTotale; }

private:
    void sconto();
    void maggiorazione();
    void mostra();

    QLabel *m_lbTotale = nullptr;
    TLEDLabel *m_lbSconto = nullptr;
    TLEDLabel *m_lbMaggiorazione = nullptr;
    TColor95Button *m_btnSconto = nullptr;
    TColor95Button *m_btnMaggiorazione = nullptr;
    TColor95Button *m_btnUscita = nullptr;
    long double m_sconto = 0;
    long double m_maggiorazione = 0;
    double m_percSconto = 0;
    double m_percMaggiorazione = 0;
    QString m_tipoConto;
    long double m_totale = 0;
};

// On OK the four values. Returns mrOk or mrCancel.
ModalResult ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
    double &percSconto, const QString &tipoConto, long double totale, double &percMaggiorazione,
    MessageLogSink *log, QWidget *parent = nullptr);
