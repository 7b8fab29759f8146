#pragma once

#include <QDateTime>
#include <QString>

// Which function buttons of the sale form are enabled, from the form's state alone: the
// mode, the focus section, the operation box, the bill type and the order header's
// document and its date of issue.
namespace PulsantiVendita {

struct Stato {
    // 1 table mode, 2 counter mode.
    int modo = 2;
    // Focus section: 0 header, 1 lines, 2 variants, 3 messages, 4 totals, 5 payment,
    // 6 document, 7 none yet.
    int sezione = 7;
    // The operation box shows its first item "I".
    bool operazioneNuova = true;
    // Bill type in the bill type box's order: 0 "Normale", 1 "Unico", 2 "Personalizzato",
    // 3 "Diviso", 4 "Scalare".
    int tipoConto = 0;
    // The order header's TIPODOCUMENTO and DATAEMISSIONEDOC (invalid when not issued).
    QString tipoDocumento;
    QDateTime dataEmissione;
};

struct Abilitati {
    bool ricevuta = false; // "F2 = Ricevuta"
    bool fattura = false; // "F3 = Fattura"
    bool chiudi = false; // "F4 = Chiudi Tavolo"
    bool avanti = false; // "F5 = Avanti"
    bool indietro = false; // "F6 = Indietro"
    bool badge = false; // "F7 = Badge"
    bool accoda = false; // "F8 = Accoda articoli"
    bool contoProva = false; // "F9 = Conto Prova"
    bool uscita = false; // "F10 = Uscita Com."
    bool operator==(const Abilitati &) const = default;
};

Abilitati AggiornaPulsanti(const Stato &stato);

} // namespace PulsantiVendita
