#pragma once

#include "ModalResult.h"
#include "TMdWnTastNum.h"

// Number pad for whole numbers: no decimal key, no order total, the edit starts empty.
class TWnNumero : public TMdWnTastNum {
    Q_OBJECT
public:
    explicit TWnNumero(QWidget *parent = nullptr);
    int Numero() const { return m_numero; }

protected:
    void Conferma() override;

private:
    int m_numero = 0;
};

// value receives the typed text as a whole number on OK (0 when it does not read as
// one, "12,5" included). Empty title or label keep the dialog's own. Returns mrOk or mrCancel.
ModalResult ShowNumero(int &value, const QString &title, const QString &label, bool showAnnulla,
    QWidget *parent = nullptr);
