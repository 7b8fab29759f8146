/*
 * Asks in a modal dialog how many bills a total is split into and shows the rounded share of one
 * bill. ShowContoDiviso builds the dialog, runs it and hands back both the modal result and the
 * number typed. Leaving the number edit recomputes the share, and OK does so again before it
 * checks the number. The event filter on that edit drives the focus handling and the navigation
 * keys.
 */
#include "TFRM_CONTODIV.h"

#include "FormUtility.h"
#include "HandleNavigationKey.h"
#include "TDeskPrompter.h"
#include "VenditaTotali.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
QLabel *etichetta(const QString &testo, QWidget *parent)
{
    auto *l = new QLabel(testo, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}
} // namespace

TFRM_CONTODIV::TFRM_CONTODIV(TDeskPrompter &prompter, double totale, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_totale(totale)
{
    setWindowTitle(QStringLiteral("Conto diviso"));
    setObjectName(QStringLiteral("FRM_CONTODIV"));
    auto *g = new QGridLayout(this);
    EdNumConti = new QLineEdit(this);
    EdNumConti->setObjectName(QStringLiteral("EdNumConti"));
    EdTotLire = new QLineEdit(this);
    EdTotLire->setObjectName(QStringLiteral("EdTotLire"));
    EdTotLire->setReadOnly(true);
    // Read-only still lets an edit take the focus; without NoFocus, Tab would stop on this
    // computed amount.
    EdTotLire->setFocusPolicy(Qt::NoFocus);
    EdTotLire->setAlignment(Qt::AlignRight);
    g->addWidget(etichetta(QStringLiteral("Num. conti: "), this), 0, 0);
    g->addWidget(EdNumConti, 0, 1);
    g->addWidget(etichetta(QStringLiteral("Tot. da pagare €: "), this), 1, 0);
    g->addWidget(EdTotLire, 1, 1);
    KeyFilter::install(EdNumConti, KeyFilter::Digits);
    auto *b = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annulla"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    g->addLayout(b, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRM_CONTODIV::Conferma);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdNumConti, &QLineEdit::editingFinished, this, &TFRM_CONTODIV::MostraQuota);
    // Qt runs the last installed event filter first, so this dialog sees a key before filters put
    // on the edit earlier.
    EdNumConti->installEventFilter(this);
}

int TFRM_CONTODIV::ShowContoDiviso(
    TDeskPrompter &prompter, double totale, int &conti, QWidget *parent)
{
    // The number is read back after a cancel too, so the caller must test the result before using
    // conti.
    conti = 0;
    TFRM_CONTODIV dialog(prompter, totale, parent);
    const int r = dialog.exec();
    conti = dialog.conti();
    return r;
}

// Text that is empty, not a number or too large for an int gives 0, which the callers here treat
// as no bills.
int TFRM_CONTODIV::conti() const
{
    bool ok = false;
    const int n = EdNumConti->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TFRM_CONTODIV::MostraQuota()
{
    // An empty edit leaves the shown amount untouched. Otherwise a total of 90 with 3 bills sends
    // 30 to the rounding, while 0 bills skips the division and shows 90.
    if (EdNumConti->text().trimmed().isEmpty())
        return;
    const int n = conti();
    // The share each bill pays; with no bills the whole total stays shown.
    const double quota = n > 0 ? VenditaTotali::ArrotondaIntero(true, m_totale / n) : m_totale;
    EdTotLire->setText(QLocale().toString(quota, 'f', 2));
}

void TFRM_CONTODIV::Conferma()
{
    MostraQuota();
    if (conti() <= 0) {
        QApplication::beep();
        // The focus is set before the message, and the return keeps the dialog open for another
        // try.
        EdNumConti->setFocus();
        m_prompter.showError(QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. conti"));
        return;
    }
    accept();
}

void TFRM_CONTODIV::showEvent(QShowEvent *event)
{
    // Each showing starts afresh: no number, and the undivided total as the amount.
    QDialog::showEvent(event);
    EdNumConti->clear();
    EdTotLire->setText(QLocale().toString(m_totale, 'f', 2));
    EdNumConti->setFocus();
}

bool TFRM_CONTODIV::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        // The window losing or regaining the activation moves no focus between edits.
        const bool finestra
            = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
        // Focus changes caused by window activation fall through both branches. A handled
        // navigation key returns true, which keeps it from the edit; other events go on to
        // QDialog.
        if (event->type() == QEvent::FocusIn && !finestra)
            FieldFocus(w, nullptr);
        else if (event->type() == QEvent::FocusOut && !finestra)
            FieldNoFocus(w, nullptr);
        else if (event->type() == QEvent::KeyPress
            && HandleNavigationKey(this, static_cast<QKeyEvent *>(event), m_prompter))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
