#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

class QLineEdit;
class TColor95Button;

// The table number typed on the rooms screen: heading "Ricerca tavolo", one text field,
// "Ok" (also Enter) and "Annulla" (also Esc).
class TWnRicercaTavolo : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnRicercaTavolo(QWidget *parent = nullptr);

    QLineEdit *EtTavolo() const { return m_edit; }

private:
    QLineEdit *m_edit = nullptr;
};

// The field starts with the text, the caret at its end; the field's text comes back
// whichever button closes the dialog. Returns mrOk ("Ok") or mrCancel ("Annulla").
ModalResult ShowRicercaTavolo(QString &testo, QWidget *parent = nullptr);
