#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TVenditaComanda;

// "Selezione articoli": the articles of the product group a link code stands for, in four
// check lists of nine; the ticked ones become new lines of the sale.
class TFRM_ARTICM : public QDialog {
    Q_OBJECT
public:
    // Result No: the exit button; Cancel: Esc.
    static constexpr int ResultNo = 7;

    TFRM_ARTICM(TVenditaComanda &comanda, const QString &legame, QWidget *parent = nullptr);

    QLabel *LbCM;
    QListWidget *CLBCM[4];
    QPushButton *BTN_OK, *BTN_ESC;

    // Fills the lists from the link code.
    void Riempi();
    void Conferma();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TVenditaComanda &m_comanda;
    QString m_legame;
};
