#include "TouchExportDialogs.h"

#include "TWnEsportaComanda.h"
#include "TWnMessageDlg.h"

#include <QGuiApplication>

ModalResult TouchExportDialogs::ShowMessage(TouchMessageKind kind, const QString &text)
{
    return ShowTouchMessage(m_log, kind, text, m_parent);
}

int TouchExportDialogs::ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa)
{
    return ShowEsportaComanda(tutte, parzialeAmmessa, m_parent);
}

void TouchExportDialogs::InizioAttesa(const QString &testo, int massimo)
{
    Q_UNUSED(testo);
    Q_UNUSED(massimo);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TouchExportDialogs::FineAttesa()
{
    QGuiApplication::restoreOverrideCursor();
}
