/*
 * Base for small entry dialogs. A derived dialog lays out its fields with aggiungiCampi, then
 * registers with segui the edits whose keys it wants followed. From then on previewKey looks at
 * each key of the window and acts only for the edits held in m_seguiti. An entry the derived
 * dialog won't take goes to rifiuta.
 */
#include "ContoDialog.h"

#include "ClickSelectsAll.h"
#include "HandleNavigationKey.h"
#include "TDeskPrompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

ContoDialog::ContoDialog(
    TDeskPrompter &prompter, const QString &nome, const QString &titolo, QWidget *parent)
    : TDataForm(parent, nome, titolo, 0)
{
    setPrompter(&prompter);
    useOwnKeys();
}

FormBase::FormFields ContoDialog::aggiungiCampi(const QList<FormBase::FormField> &campi)
{
    auto *g = new QGridLayout(this);
    const FormBase::FormFields fatti = FormBase::LayOutFields(this, g, nullptr, campi);
    int riga = 0;
    for (const FormBase::FormField &c : campi) {
        // The button row lands below the lowest field whatever the order of the table: rows 0, 2
        // and 1 give riga 1, 3 and 3.
        riga = std::max(riga, c.row + 1);
        // The captions say what each edit is: no hint over the edit besides.
        fatti.edit(c.field)->setToolTip(QString());
        if (QLabel *l = fatti.label(c.field)) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::red);
            l->setPalette(p);
        }
    }
    // Made after the edits, so that they come first in the tab order.
    // Enter presses OK, never the cancel.
    const FormBase::DialogButtons buttons = FormBase::AddDialogButtons(this);
    BitBtn1 = buttons.ok;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = buttons.cancel;
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *b = new QHBoxLayout;
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    g->addLayout(b, riga, 0, 1, 2);
    return fatti;
}

void ContoDialog::segui(QLineEdit *campo)
{
    m_seguiti << campo;
    ClickSelectsAll(campo);
}

// Closes nothing itself, so the caller has to leave its own confirmation without accepting the
// dialog.
void ContoDialog::rifiuta(QLineEdit *campo, const QString &messaggio)
{
    QApplication::beep();
    campo->setFocus();
    prompter().showError(messaggio);
}

bool ContoDialog::previewKey(QWidget *receiver, QKeyEvent *tasto)
{
    auto *campo = qobject_cast<QLineEdit *>(receiver);
    if (!campo || !m_seguiti.contains(campo))
        return false;
    // Tab and Shift+Tab leave the edit before its character filter sees them.
    const bool avanti = tasto->key() == Qt::Key_Tab
        && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool indietro = tasto->key() == Qt::Key_Backtab;
    if (avanti || indietro) {
        // Qt normally reports Shift+Tab as Key_Backtab, for which avanti is false and the focus
        // goes back; a Tab that still carries Shift goes back too. Tab with Ctrl or Alt is no
        // field move and falls through to HandleNavigationKey.
        focusNextPrevChild(avanti && !(tasto->modifiers() & Qt::ShiftModifier));
        return true;
    }
    return HandleNavigationKey(this, tasto, prompter());
}
