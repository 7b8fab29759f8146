#pragma once

#include "TDataForm.h"

class QLineEdit;
class QPushButton;
class TDeskPrompter;
class TDmVendita;
namespace desk {
class TDmSondeo;
}

// "Richiama Operazione": the number of a closed operation to recall into the sale form,
// from the closed sales or, when they are kept, from the test bills.
class TWnRichiamaOp : public TDataForm {
    Q_OBJECT
public:
    TWnRichiamaOp(TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter, int cassa,
        QWidget *parent = nullptr);

    // Modal; the number typed (0 when empty), part 1, and whether it is a test bill.
    static int ShowRichiamaOp(TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter,
        int cassa, int &numero, int &frazionamento, bool &contoProva, QWidget *parent = nullptr);

    QLineEdit *EdNumRic;
    QPushButton *BtBnLastOp;
    QPushButton *BtbnNo;
    QPushButton *BtBnAnnulla;

    int numero() const { return m_numero; }
    bool contoProva() const { return m_contoProva; }
    void conferma();
    void ultimaOperazione();

private:
    TDmVendita &m_dm;
    desk::TDmSondeo *m_sondeo;
    int m_cassa;
    int m_numero = 0;
    bool m_contoProva = false;
};
