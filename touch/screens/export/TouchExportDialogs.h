#pragma once

#include "TouchExportUi.h"
#include "TouchMessageKind.h"

class QWidget;

// The order export's questions on screen: the touch message box, the export-kind dialog
// "Tipo di esportazione" and the hourglass cursor.
class TouchExportDialogs : public TouchExportUi {
public:
    explicit TouchExportDialogs(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override;
    int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) override;
    void InizioAttesa(const QString &testo, int massimo) override;
    void FineAttesa() override;

private:
    QWidget *m_parent;
};
