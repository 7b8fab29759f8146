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
    TColor95Button *BtnOk() const { return m_ok; }
    TColor95Button *BtnAnnulla() const { return m_annulla; }

private:
    QLineEdit *m_edit = nullptr;
    TColor95Button *m_ok = nullptr;
    TColor95Button *m_annulla = nullptr;
};

// The field starts with the text, the caret at its end; the field's text comes back
// whichever button closes the dialog. Returns mrOk ("Ok") or mrCancel ("Annulla").
ModalResult ShowRicercaTavolo(QString &testo, QWidget *parent = nullptr);
