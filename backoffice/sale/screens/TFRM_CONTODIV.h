#pragma once

#include "ContoDialog.h"

class QLineEdit;
class TDeskPrompter;

// "Conto diviso": into how many bills the order is divided, with the share of each shown
// once the number is typed. OK only with a number of bills.
class TFRM_CONTODIV : public ContoDialog {
    Q_OBJECT
public:
    TFRM_CONTODIV(TDeskPrompter &prompter, double totale, QWidget *parent = nullptr);

    // The modal result; conti as the edit holds it (0 when empty), whatever the result.
    static int ShowContoDiviso(
        TDeskPrompter &prompter, double totale, int &conti, QWidget *parent = nullptr);

    int conti() const;
    // Leaving the number of bills: the share per bill shown.
    void MostraQuota();
    void Conferma();

    QLineEdit *EdNumConti, *EdTotLire;

protected:
    void showEvent(QShowEvent *event) override;

private:
    double m_totale;
};
