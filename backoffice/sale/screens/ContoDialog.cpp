#include "ContoDialog.h"

#include "ClickSelectsAll.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "HandleNavigationKey.h"
#include "TDeskPrompter.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ContoDialog::ContoDialog(TDeskPrompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
{
}

QLabel *ContoDialog::etichetta(const QString &testo)
{
    auto *l = new QLabel(testo, this);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

void ContoDialog::aggiungiBottoni(QGridLayout *g, int riga)
{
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
}

void ContoDialog::segui(QLineEdit *campo)
{
    campo->installEventFilter(this);
    ClickSelectsAll(campo);
}

void ContoDialog::rifiuta(QLineEdit *campo, const QString &messaggio)
{
    QApplication::beep();
    campo->setFocus();
    m_prompter.showError(messaggio);
}

bool ContoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        // The window losing or regaining the activation moves no focus between edits.
        const bool finestra
            = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (event->type() == QEvent::FocusIn && !finestra)
            FieldFocus(w, nullptr);
        else if (event->type() == QEvent::FocusOut && !finestra)
            FieldNoFocus(w, nullptr);
        else if (event->type() == QEvent::KeyPress) {
            auto *tasto = static_cast<QKeyEvent *>(event);
            // Tab and Shift+Tab leave the edit before its character filter sees them.
            const bool avanti = tasto->key() == Qt::Key_Tab
                && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            const bool indietro = tasto->key() == Qt::Key_Backtab;
            if (avanti || indietro) {
                focusNextPrevChild(avanti && !(tasto->modifiers() & Qt::ShiftModifier));
                return true;
            }
            if (HandleNavigationKey(this, tasto, m_prompter))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
