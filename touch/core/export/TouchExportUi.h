#pragma once

#include "TouchMessageKind.h"

#include <QString>

// What the order export asks and tells the waiter. The program wires the touch message
// box, the export-kind dialog (ShowEsportaComanda) and the waiting window; tests a script.
class TouchExportUi {
public:
    virtual ~TouchExportUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult ShowMessage(TouchMessageKind kind, const QString &text) = 0;
    // The export-kind choice "Tipo di esportazione": 1 for Ok, 2 for "Annulla". tutte
    // becomes true when the whole order is chosen (false on "Annulla"); the choice of
    // the rows not yet sent is offered only when parzialeAmmessa.
    virtual int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) = 0;
    // The hourglass while an export runs; with a text, also the waiting window with
    // that message and a bar of massimo steps. Always closed by FineAttesa, also
    // after a failure.
    virtual void InizioAttesa(const QString &testo, int massimo) = 0;
    virtual void FineAttesa() = 0;
};
