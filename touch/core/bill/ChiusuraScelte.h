#pragma once

#include "ContoUi.h"

#include <QString>

// The closing choice dialog's buttons ("Chiusura"), from the bill being closed.
struct ChiusuraPulsanti {
    // The bill was documented before: printing again is a reprint.
    bool ristampa = false;
    QString titolo;
    bool stampa = true; // "Stampa e chiudi" / "Ristampa e chiudi": choice 1
    QString captionStampa;
    bool no = false; // "Non stampare e chiudi": choice 7
    bool chiudi = false; // "Chiudi": choice 5
    bool intesta = false; // "Intesta doc. e chiudi": choice 4
    bool parcheggia = false; // "Parcheggia e stampa" / "Ristampa non fiscale": choice 6
    QString captionParcheggia;
    // The visible buttons in their order down the dialog.
    int visibili() const
    {
        return int(stampa) + int(no) + int(chiudi) + int(intesta) + int(parcheggia);
    }
};

ChiusuraPulsanti ImpostaChiusura(const ContoChiusura &c, bool gestioneSale);

// The heading of a document needs a VAT number of 11 characters or more, or a tax code
// of 16 or more or of exactly 11 (a company's); blanks around them do not count.
bool IntestazioneValida(const QString &partitaIva, const QString &codiceFiscale);
