#pragma once

#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A close refused because handheld lines were parked for the table while this station
// held it: they belong to this bill, and the order screen takes them into the order
// before the bill is asked again.
class ERighePalmari : public RefusedError {
public:
    explicit ERighePalmari(int righe)
        : RefusedError(testo())
        , m_righe(righe)
    {
    }
    int righe() const { return m_righe; }

    static QString testo()
    {
        return QStringLiteral("Sono arrivati ordini dai palmari per questo tavolo.\n\r"
                              "Le righe vengono aggiunte alla comanda: controllare la comanda "
                              "e richiedere di nuovo il conto.");
    }

private:
    int m_righe = 0;
};
