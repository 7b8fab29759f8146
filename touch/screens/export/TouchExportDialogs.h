#pragma once

#include "TouchDialogsBase.h"
#include "TouchExportUi.h"

// The order export's questions on screen: the touch message box, the export-kind dialog
// "Tipo di esportazione" and the hourglass cursor.
class TouchExportDialogs : public TouchExportUi, private TouchDialogsBase {
public:
    // Made on the log of the messages and the window the dialogs open over.
    using TouchDialogsBase::TouchDialogsBase;
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) override;
    void InizioAttesa(const QString &testo, int massimo) override;
    void FineAttesa() override;
};
