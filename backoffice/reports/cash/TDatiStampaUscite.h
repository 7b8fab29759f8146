#pragma once

#include <QDateTime>
#include <QString>

// What the cash-outs print is asked for, filled by its dialog.
struct TDatiStampaUscite {
    QDateTime DataInizio;
    QDateTime DataFine;
    int Cassa = 0; // 0: every till
    int Operatore = 0; // 0: every operator
    QString Causale; // "U" cash-outs, "D" cash differences, empty: both
};
