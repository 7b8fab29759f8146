#pragma once

#include "TouchExportUi.h"
#include "TouchMessageKind.h"

class MessageLogSink;
class QWidget;

// The order export's questions on screen: the touch message box, the export-kind dialog
// "Tipo di esportazione" and the hourglass cursor.
class TouchExportDialogs : public TouchExportUi {
public:
    // log: where the messages are logged (not owned; nullptr: not logged).
    explicit TouchExportDialogs(MessageLogSink *log, QWidget *parent = nullptr)
        : m_log(log)
        , m_parent(parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) override;
    void InizioAttesa(const QString &testo, int massimo) override;
    void FineAttesa() override;

private:
    MessageLogSink *m_log;
    QWidget *m_parent;
};
