#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TDeskPrompter;

// What the small dialogs of the bill types ("Conto diviso", "Conto personalizzato") share:
// red captions, the "OK"/"Annulla" row, edits coloured while focused and left with the
// navigation keys, and a missing entry refused with a beep, the focus on its edit and the
// error through the prompter.
class ContoDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

protected:
    ContoDialog(TDeskPrompter &prompter, QWidget *parent);

    QLabel *etichetta(const QString &testo);
    // Makes "OK" (default; the dialog connects it) and "Annulla" (rejects) and adds them
    // at riga of g, across two columns.
    void aggiungiBottoni(QGridLayout *g, int riga);
    // Follows the focus and the navigation keys of an edit.
    void segui(QLineEdit *campo);
    void rifiuta(QLineEdit *campo, const QString &messaggio);

    bool eventFilter(QObject *watched, QEvent *event) override;

    TDeskPrompter &m_prompter;
};
