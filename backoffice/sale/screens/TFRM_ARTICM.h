#pragma once

#include "TDataForm.h"

#include <memory>

class FiltroEventi;
class QLabel;
class QListWidget;
class QPushButton;
class TVenditaComanda;

// "Selezione articoli": the articles of the product group a link code stands for, in four
// check lists of nine; the ticked ones become new lines of the sale. A dialog of the sale:
// its keys are its own ("1" to "9" tick, Enter confirms, Esc cancels).
class TFRM_ARTICM : public TDataForm {
    Q_OBJECT
public:
    // Result No: the exit button; Cancel: Esc.
    static constexpr int ResultNo = 7;

    TFRM_ARTICM(TVenditaComanda &comanda, const QString &legame, QWidget *parent = nullptr);
    ~TFRM_ARTICM() override;

    QLabel *LbCM;
    QListWidget *CLBCM[4];
    QPushButton *BTN_OK, *BTN_ESC;

    // Fills the lists from the link code.
    void Riempi();
    void Conferma();

private:
    // The keys and the focus colour of the lists.
    bool tastoLista(QObject *watched, QEvent *event);

    TVenditaComanda &m_comanda;
    QString m_legame;
    // The keys of its controls, gone before the controls are.
    std::unique_ptr<FiltroEventi> m_tasti;
};
