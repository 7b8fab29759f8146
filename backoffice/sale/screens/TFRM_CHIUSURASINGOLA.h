#pragma once

#include "ChiusuraConferma.h"
#include "TChiusuraVendita.h"
#include "TWnIntestaDocumento.h"

#include <functional>

class Dataset;
class TDmBadge;
class QPushButton;
class QToolButton;
class TDmVendita;

// "Confirm": what to do with the document of a bill closed in one go. The modal results
// are 1 print and close (also after putting a customer on the document), 2 correct,
// 3 change document, 5 park and print, 7 close without printing (test bills only).
class TFRM_CHIUSURASINGOLA : public ChiusuraConferma {
    Q_OBJECT
public:
    enum Risultato { Ok = 1, Cancel = 2, Abort = 3, Ignore = 5, No = 7 };

    // tipo: "RI", "FA" or "CP"; testata: the header being closed (CLIENTEBUONO,
    // CLIENTEBADGE read, CLIENTEINTESTA written, never posted); parcheggia: the park button
    // shown; focus: for a test bill, 2 focuses the no-print button, 3 the park button,
    // another value the print button.
    TFRM_CHIUSURASINGOLA(const QString &tipo, Dataset &testata, bool parcheggia, int focus,
        TDmVendita &dm, TWnIntestaDocumento::Ricerca ricerca, QWidget *parent = nullptr);

    static TChiusuraVendita::Esito ShowChiusuraSingola(const QString &tipo, Dataset &testata,
        bool parcheggia, int focus, TDmVendita &dm, TWnIntestaDocumento::Ricerca ricerca,
        QWidget *parent = nullptr);

    // What the close does after the dialog's modal result; the dialog closed without a
    // choice corrects the bill.
    static TChiusuraVendita::Esito esito(int risultato);

    // The badge search by number ([Vendita] RicercaBadge): true with the badge chosen, false
    // when it was abandoned. With it "Intesta doc." puts the badge's customer on the
    // document instead of asking for a customer.
    using RicercaBadge = std::function<bool(QWidget *, int &)>;
    void setRicercaBadge(RicercaBadge ricerca, TDmBadge *badge)
    {
        m_ricercaBadge = std::move(ricerca);
        m_badge = badge;
    }

    // "&Intesta doc. e stampa": the document's customer; closes with OK once one is chosen.
    void IntestaDocumento();

    QPushButton *BtBnIntestaDoc, *BitBtn1, *BitBtn2, *BtbnNo, *BtBnPark, *BtBnAnnulla;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_tipo;
    Dataset &m_testata;
    int m_focus;
    TDmVendita &m_dm;
    TWnIntestaDocumento::Ricerca m_ricerca;
    RicercaBadge m_ricercaBadge;
    TDmBadge *m_badge = nullptr;
};
