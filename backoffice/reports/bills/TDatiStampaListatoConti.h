#pragma once

#include <QDateTime>
#include <QString>

// What the bills listing is asked for, filled by its dialog.
struct TDatiStampaListatoConti {
    QDateTime DataInizio;
    QDateTime DataFine;
    int Cassa = 0; // 0: every cash desk
    // 0 "SC", 1 "RI", 2 "FA", 3 "CP", 4 every kind.
    quint8 TipoDocumento = 4;
    quint8 Ordinamento = 0; // 0 by date, 1 by amount
    int Operatore = 0; // 0: every operator
    QString NomeOperatore;
};

// The document kind of a TipoDocumento ("SC", "RI", "FA", "CP"), empty for every kind.
QString BillsDocumentKind(int tipoDocumento);
// The position of the combo text in "Scontrini", "Ricevute", "Fatture", "Conti Prova" and
// the empty item; another text counts as the empty item (4, every kind).
int DocumentKindIndex(const QString &text);
