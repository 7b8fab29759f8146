#pragma once

#include "ChiusuraConferma.h"

#include <functional>

class Dataset;
class QCheckBox;
class QPushButton;

// "Confirm" for a part of a divided or step-by-step bill: 1 print and go on (also after
// putting a customer on the document), 2 correct, 3 change document, 5 print and park.
class TFRM_CHIUSURAFRAZ : public ChiusuraConferma {
    Q_OBJECT
public:
    enum Risultato { Ok = 1, Cancel = 2, Abort = 3, Ignore = 5 };
    // The document customer dialog from the current customer; true with the one chosen.
    using Intesta = std::function<bool(int &cliente, QWidget *parent)>;

    // testata: the part's header (TIPODOCUMENTO, CLIENTEBUONO, CLIENTEBADGE read,
    // CLIENTEINTESTA written, never posted).
    TFRM_CHIUSURAFRAZ(bool mostraUltimo, bool parcheggio, Dataset &testata, Intesta intesta,
        QWidget *parent = nullptr);

    // ultimo: comes back ticked when "Il prossimo è l'ultimo" was ticked (the caller
    // passes false), also when the dialog fails.
    static int ShowChiusuraFraz(bool &ultimo, bool mostraUltimo, bool parcheggio, Dataset &testata,
        Intesta intesta, QWidget *parent = nullptr);

    void IntestaDocumento();

    QPushButton *BtBnIntestaDoc, *BitBtn1, *BtBnPark, *BitBtn2, *BtBnAnnulla;
    QCheckBox *CBUltimaOp;

private:
    Dataset &m_testata;
    Intesta m_intesta;
};
