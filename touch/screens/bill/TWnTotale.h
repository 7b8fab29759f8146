#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

class QLineEdit;

// The order total in euro and in lire ("Totale comanda"), read-only; "Uscita" closes.
class TWnTotale : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnTotale(QWidget *parent = nullptr);
    // convLireEuro: Cliente CONVLIREEURO; 0 leaves the lire empty.
    void Imposta(long double totale, double convLireEuro);
    QLineEdit *EtEuro() const { return m_euro; }
    QLineEdit *EtLire() const { return m_lire; }

private:
    QLineEdit *m_euro = nullptr;
    QLineEdit *m_lire = nullptr;
};

// Returns mrOk.
ModalResult ShowTotale(long double totale, double convLireEuro, QWidget *parent = nullptr);
