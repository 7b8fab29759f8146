#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

#include <QList>

// The banquet kind of the bill ("Tipo attivita' cuvomat"): "Passanti" (1), "Banchetti
// Ristorante" (2), "Banchetti Esterni" (3), "Banchetti Hotel" (4). The kind shown
// pressed is the one given back, whether touched or not ("Passanti" for no kind).
class TWnTipoBanchetto : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnTipoBanchetto(QWidget *parent = nullptr);
    void Imposta(int tipo);
    int Tipo() const { return m_tipo; }
    // The button of a kind, 1..4.
    TColor95Button *Pulsante(int tipo) const { return m_pulsanti.value(tipo - 1); }

private:
    QList<TColor95Button *> m_pulsanti;
    int m_tipo = 1;
};

// On OK tipo gets the chosen kind (1..4). Returns mrOk or mrCancel.
ModalResult ShowTipoBanchetto(int &tipo, QWidget *parent = nullptr);
