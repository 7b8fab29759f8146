#pragma once

#include "FormBase.h"
#include "TDataForm.h"

#include <QList>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class TDeskPrompter;

// What the small dialogs of the bill types ("Conto diviso", "Conto personalizzato") share:
// their fields laid out from a table with red captions, the "OK"/"Annulla" row below,
// edits coloured while focused and left with the navigation keys, and a missing entry
// refused with a beep, the focus on its edit and the error through the prompter. Enter
// is the dialog's: it presses "OK" wherever no field takes it.
class ContoDialog : public TDataForm {
    Q_OBJECT
public:
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

protected:
    // The dialog named nome and titled titolo, asking through prompter.
    ContoDialog(
        TDeskPrompter &prompter, const QString &nome, const QString &titolo, QWidget *parent);

    // The body: campi in a grid, their captions red, then "OK" (default; the dialog
    // connects it) and "Annulla" (rejects) on the row below, across two columns.
    FormBase::FormFields aggiungiCampi(const QList<FormBase::FormField> &campi);
    // Follows the navigation keys of an edit: Tab and Shift+Tab leave it before its
    // character filter sees them, the keyboard scheme's commands are carried out.
    void segui(QLineEdit *campo);
    void rifiuta(QLineEdit *campo, const QString &messaggio);

    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    QList<QLineEdit *> m_seguiti;
};
