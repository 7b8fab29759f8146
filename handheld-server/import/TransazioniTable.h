#pragma once

#include "MemTable.h"

#include <QStringList>

// The in-memory order lines of a handheld order (CdsTransazioni) and the work
// table of their grouping (cdsTransazioneApp, which adds NR_LIVELLO): one row
// per order line, the handheld's tokens kept as text, field sizes cutting
// longer texts. The table is open once constructed.
class TransazioniTable : public MemTable {
    Q_OBJECT
public:
    enum class Tipo { Transazioni, Raggruppamento };

    explicit TransazioniTable(Tipo tipo = Tipo::Transazioni, QObject *parent = nullptr);

    // The 16 fields of an order line, in order (without NR_LIVELLO and the
    // audit fields).
    static const QStringList &campiRiga();
    static QString campoVariante(int n); // ID_VARIANTE1..5
    static QString campoMessaggio(int n); // ID_MESSAGGIO1..5

    static constexpr int MaxVarianti = 5;
    static constexpr int MaxMessaggi = 5;
};
