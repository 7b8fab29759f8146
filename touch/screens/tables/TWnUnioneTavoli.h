#pragma once

#include "ModalResult.h"
#include "TMdWnTastNum.h"

// The join number pad: the source table in the upper field ("Unire il tavolo nr.: "),
// the destination typed in "Al tavolo nr.: "; no decimal key.
class TWnUnioneTavoli : public TMdWnTastNum {
    Q_OBJECT
public:
    explicit TWnUnioneTavoli(QWidget *parent = nullptr);
    void SetSorgente(int tavolo);
    // The typed number; 0 when it is not one.
    int Destinazione() const;
};

// On OK destinazione = the typed number (0 when not a number). Returns the modal result.
ModalResult ShowUnioneTavoli(
    int &destinazione, int sorgente, const QString &titolo, QWidget *parent = nullptr);
