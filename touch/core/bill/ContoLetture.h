#pragma once

#include <QList>
#include <QString>

class Database;

// Small readings of the bill dialogs over CUVORO.

// A card type (T_CarteCredito) of the card payment.
struct CartaCredito {
    int id = 0;
    QString descrizione;
};
// The card types in table order.
QList<CartaCredito> LeggiCarteCredito(Database &cuvo);

// The operation number of the last document printed at the till: the latest
// DOCUMENTOSTAMPATO "S" sale of Venditat for CASSA; with prova (the test-bill database)
// its latest one too, taken when its document date is later (a test-bill database that
// cannot be read is passed over, the cause in the log). 0 when there is none; DbError
// when the sale database cannot be read.
int UltimaComandaStampata(Database &cuvo, Database *prova, int cassa);
