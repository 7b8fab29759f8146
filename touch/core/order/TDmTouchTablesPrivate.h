#pragma once

// Pieces shared by the source files of TDmTouchTables.
#include "ControlsOff.h"
#include "TDmTouchTables.h"
#include "TouchOrderUi.h"

#include <QScopeGuard>
#include <QString>

struct TDmTouchTables::Line {
    int numero = 0;
    int padre = 0;
    QString id;
    QString descrizione;
    double qta = 0;
    double prezzo = 0;
    int categoria = 0;
    QString figlio;
    QString esportato;
    double iva = 0;
    int livello = 0;
    double fattMolt = 0;
    int cameriere = 0;
    bool valid = false;
};

namespace TouchOrder {

inline const QString comandaTable()
{
    return QStringLiteral("M_COMANDA_TOUCH");
}

// The hourglass, on until the returned guard goes out of scope.
[[nodiscard]] inline auto busy(TouchOrderUi &ui)
{
    ui.SetBusy(true);
    return qScopeGuard([&ui] { ui.SetBusy(false); });
}

// Numbers in general format (no trailing zeros) and amounts with two decimals and
// thousands separators, in the program's locale.
QString numeroGenerale(double value);
QString importo(double value);

} // namespace TouchOrder
