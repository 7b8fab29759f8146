#pragma once

#include "ContoDialog.h"

class QLineEdit;
class TDeskPrompter;

// "Conto personalizzato": the covers of a personalised bill and the total to pay. OK only
// with covers above 0 and an amount; wrong input is shown and the dialog stays open.
class TFRM_CONTOPERS : public ContoDialog {
    Q_OBJECT
public:
    explicit TFRM_CONTOPERS(TDeskPrompter &prompter, QWidget *parent = nullptr);

    // The modal result; coperti and importo as the edits hold them, whatever the result
    // (0 when empty or not a number).
    static int ShowContoPersonalizzato(
        TDeskPrompter &prompter, int &coperti, double &importo, QWidget *parent = nullptr);

    int coperti() const;
    double importo() const;
    // "OK": the checks, then Accepted.
    void Conferma();

    QLineEdit *EdNumCop, *EdImpPers;

protected:
    void showEvent(QShowEvent *event) override;
};
