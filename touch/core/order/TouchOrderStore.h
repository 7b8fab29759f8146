#pragma once

#include <QString>

struct TFieldsVenditat;

// The steps of closing the order screen that belong to the open-order persistence and
// the stock: the program wires the modules that own them.
class TouchOrderStore {
public:
    virtual ~TouchOrderStore() = default;
    // Saves the order to its table; gives the table's new state letter.
    virtual void SalvaComandaTavolo(
        const TFieldsVenditat &header, QString &statoTavolo, bool stampato, bool fine, int tavolo)
        = 0;
    // Takes the stock of a sale's lines off again (test-bill database with testBills).
    virtual void AggiornaGiacenzaOperazione(int operazione, int frazionamento, bool testBills) = 0;
};
