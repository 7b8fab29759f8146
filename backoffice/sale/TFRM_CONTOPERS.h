#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDeskPrompter;

// "Conto personalizzato": the covers of a personalised bill and the total to pay. OK only
// with covers above 0 and an amount; wrong input is shown and the dialog stays open.
class TFRM_CONTOPERS : public QDialog {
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
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDeskPrompter &m_prompter;
};
