#pragma once

#include "ModalResult.h"
#include "TMdWnTastNum.h"

// Number pad for decimal numbers: no order total, the edit starts empty.
class TWnDouble : public TMdWnTastNum {
    Q_OBJECT
public:
    explicit TWnDouble(QWidget *parent = nullptr);
};

// value receives the typed text as a number on OK (0 when it does not read as one).
// Empty title or label keep the dialog's own. Returns mrOk or mrCancel.
ModalResult ShowDouble(
    double &value, const QString &title, const QString &label, QWidget *parent = nullptr);
