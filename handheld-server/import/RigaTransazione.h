#pragma once

#include <QList>
#include <QString>
#include <optional>

// One order line of a handheld order (a row of CdsTransazioni): the handheld's
// tokens kept as text, each cut to the size of its field on the shared tables
// (NR_TRANSAZIONE 15, ID_TAVOLO 5, ID_CAMERIERE 3, ID_ARTICOLO 5, variants and
// messages 5). Quantity and factor are empty on a line that carries none (the
// link line of a second table, the line of a text without articles).
struct RigaTransazione {
    static constexpr int MaxVarianti = 5;
    static constexpr int MaxMessaggi = 5;

    QString transazione; // NR_TRANSAZIONE
    QString tavolo; // ID_TAVOLO
    QString cameriere; // ID_CAMERIERE
    QString articolo; // ID_ARTICOLO
    std::optional<double> quantita; // QUANTITA
    QString varianti[MaxVarianti]; // ID_VARIANTE1..5
    QString messaggi[MaxMessaggi]; // ID_MESSAGGIO1..5
    std::optional<double> fattore; // NR_FATT_MOLT

    // The quantity and the factor as a number field reads them: 0 when empty.
    double quantitaNumero() const { return quantita.value_or(0); }
    double fattoreNumero() const { return fattore.value_or(0); }

    // The names of the numbered fields on the shared tables (T_Errors).
    static QString campoVariante(int n); // ID_VARIANTE1..5
    static QString campoMessaggio(int n); // ID_MESSAGGIO1..5
};

// The lines of one order, in the order read.
using Transazioni = QList<RigaTransazione>;
