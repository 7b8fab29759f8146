#pragma once

#include "TDataForm.h"

class QLineEdit;

namespace desk {

// "Unione tavoli": the table to join the selected one to.
class TWnUnioneTavoli : public TDataForm {
    Q_OBJECT
public:
    explicit TWnUnioneTavoli(int sorgente, QWidget *parent = nullptr);

    // The modal result; destinazione: the number typed (0 when not a number).
    static int ShowUnioneTavoli(int sorgente, int &destinazione, QWidget *parent = nullptr);

    QLineEdit *EdNrTavSorgente;
    QLineEdit *EdNrTavDestinazione;
};

} // namespace desk
