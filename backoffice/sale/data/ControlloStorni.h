#pragma once

#include <QString>

class Database;

// The check of the reversal lines of an order part before a document: every line with a
// negative quantity must take back an article sold on the same part, with the same
// price, variants and messages (the messages of T_messaggi with FL_CANCELLA "N"), and in
// at least the reversed quantity. Only the first mismatch is reported.
namespace ControlloStorni {

// Where the part's lines, their variants and their messages are (the open order, or the
// closed sale being edited): table names of the caller's own datasets.
struct Tabelle {
    QString righe = QStringLiteral("TempVenditad");
    QString varianti = QStringLiteral("W_Varianti");
    QString messaggi = QStringLiteral("W_Messaggi");
};

struct Esito {
    // Empty when every reversal is in order; else the warning without the question.
    QString avviso;
    // The reversal line the warning is about.
    int riga = 0;
    int articolo = 0;
    double qta = 0;
};

Esito ControllaStorni(Database &db, const Tabelle &tabelle, int progressivo, int frazionamento);

// The question shown with a warning.
QString Domanda(const Esito &esito);

} // namespace ControlloStorni
