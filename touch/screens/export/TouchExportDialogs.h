#pragma once

#include "TouchDialogsBase.h"
#include "TouchExportUi.h"

// The order export's questions on screen: the touch message box, the export-kind dialog
// "Tipo di esportazione" and the hourglass cursor.
class TouchExportDialogs : public TouchExportUi, private TouchDialogsBase {
public:
    // log: where the messages are logged (not owned; nullptr: not logged).
    explicit TouchExportDialogs(MessageLogSink *log, QWidget *parent = nullptr)
        : TouchDialogsBase(log, parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) override;
    void InizioAttesa(const QString &testo, int massimo) override;
    void FineAttesa() override;
};
