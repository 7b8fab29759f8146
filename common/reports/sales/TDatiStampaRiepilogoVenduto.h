#pragma once

#include <QDateTime>
#include <QString>

// What the sales summary is asked for: the dialog fills it and hands it by value to the
// report and to the text print.
struct TDatiStampaRiepilogoVenduto {
    QDateTime DataInizio; // invalid: no lower bound
    QDateTime DataFine; // invalid: no upper bound
    int Articolo = 0; // 0: every article
    QString ClasseDa; // merchandise class as typed, empty: no lower bound
    QString ClasseA; // ClassUpperBound of ClasseDa, empty: no upper bound
    int Cameriere = 0; // the lines' waiter, 0: every waiter
    bool MediaTempoEvasione = false;
    bool PercMaturato = false;
    QString NomeCameriere;
    int Sala = 0; // room of the sale's table, 0: every room
    QString NomeSala;
};

// The highest class code a group or sub-group code covers: "030000" gives "039999",
// "030100" "030199", a class code stays itself; empty for an empty code. A code that is
// not six digits has no upper bound of its own and gives itself.
QString ClassUpperBound(const QString &code);
