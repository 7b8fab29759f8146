#pragma once

#include <QDialog>

class QLineEdit;

// "Ricerca tavolo": a table's number or name, typed in upper case.
class TWnRicercaTavolo : public QDialog {
    Q_OBJECT
public:
    explicit TWnRicercaTavolo(QWidget *parent = nullptr);

    // The dialog with testo in its edit (the caret after it); testo becomes what was typed.
    static int ShowRicercaTavolo(QString &testo, QWidget *parent = nullptr);

    QLineEdit *EdNrTavolo;

protected:
    void showEvent(QShowEvent *e) override;
};
