/*
 * Passes each question of the export to the touch message box, the export-kind dialog or the
 * cursor; a wait opened with InizioAttesa must be closed with FineAttesa.
 */
#include "TouchExportDialogs.h"

#include "TWnEsportaComanda.h"

ModalResult TouchExportDialogs::ShowMessage(TouchMessageKind kind, const QString &text)
{
    return showMessage(kind, text);
}

int TouchExportDialogs::ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa)
{
    return ShowEsportaComanda(tutte, parzialeAmmessa, m_parent);
}

void TouchExportDialogs::InizioAttesa(const QString &testo, int massimo)
{
    Q_UNUSED(testo);
    Q_UNUSED(massimo);
    setWaitCursor(true);
}

void TouchExportDialogs::FineAttesa()
{
    setWaitCursor(false);
}
