#pragma once

#include <QDateTime>

// What the credit-card listing is asked for, filled by its dialog.
struct TDatiStampaCarteCredito {
    QDateTime DataInizio;
    QDateTime DataFine;
    int CartaCredito = 0; // card kind, 0: every kind
    int Colonne = 1; // page columns, 1 or 2
};
