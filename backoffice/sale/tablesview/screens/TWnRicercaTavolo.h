#pragma once

#include "TDataForm.h"

class QLineEdit;

// "Ricerca tavolo": a table's number or name, typed in upper case.
class TWnRicercaTavolo : public TDataForm {
    Q_OBJECT
public:
    explicit TWnRicercaTavolo(QWidget *parent = nullptr);

    // The dialog with testo in its edit (the caret after it); testo becomes what was typed.
    static int ShowRicercaTavolo(QString &testo, QWidget *parent = nullptr);

    QLineEdit *EdNrTavolo;

protected:
    void showEvent(QShowEvent *e) override;
};
