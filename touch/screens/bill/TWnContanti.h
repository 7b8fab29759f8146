#pragma once

#include "ModalResult.h"
#include "TMdWnTastNum.h"

// The amount pad of the bill's cash payment, and the same pad for the tip: the order
// total in "Totale comanda:", the payment's title and label, the start amount in the
// edit (selected, so typing replaces it).
class TWnContanti : public TMdWnTastNum {
    Q_OBJECT
public:
    explicit TWnContanti(QWidget *parent = nullptr);
    void Imposta(double importo, const QString &titolo, const QString &etichetta, double totale);

protected:
    void showEvent(QShowEvent *event) override;
};

class TWnMancia : public TWnContanti {
    Q_OBJECT
public:
    explicit TWnMancia(QWidget *parent = nullptr);
};

// importo gets the typed amount on OK. Returns mrOk or mrCancel ("Annulla").
ModalResult ShowContanti(long double &importo, const QString &titolo, const QString &etichetta,
    long double totale, QWidget *parent = nullptr);
ModalResult ShowMancia(long double &importo, const QString &titolo, const QString &etichetta,
    long double totale, QWidget *parent = nullptr);
