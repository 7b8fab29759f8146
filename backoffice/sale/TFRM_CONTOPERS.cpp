/*
 * Collects the number of covers and the amount for a personalised bill in a modal dialog.
 * ShowContoPersonalizzato runs it and reads both edits once it has closed. OK goes through
 * Conferma, which accepts only after the covers and then the amount have passed their checks;
 * Annulla rejects without checks. The getters turn unreadable text into 0, whereas Conferma
 * converts the amount itself so that it can show why the conversion failed.
 */
#include "TFRM_CONTOPERS.h"

#include "FormUtility.h"
#include "HandleNavigationKey.h"
#include "TDeskPrompter.h"
#include "UtilsNumber.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {
// The palette is copied, changed and set back, since a widget's own palette cannot be edited in
// place. The parent owns the label.
QLabel *etichetta(const QString &testo, QWidget *parent)
{
    auto *l = new QLabel(testo, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

// Turns typed text into capitals and returns the same edit, so that it can wrap a constructor
// call. textEdited is emitted for user edits and not for setText, so the replacement does not
// trigger the lambda again.
QLineEdit *maiuscolo(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end; putting it back lets the user go on typing in
            // the middle of the text.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    return e;
}
} // namespace

TFRM_CONTOPERS::TFRM_CONTOPERS(TDeskPrompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Conto personalizzato"));
    setObjectName(QStringLiteral("FRM_CONTOPERS"));
    auto *g = new QGridLayout(this);
    EdNumCop = maiuscolo(new QLineEdit(this));
    EdNumCop->setObjectName(QStringLiteral("EdNumCop"));
    EdImpPers = maiuscolo(new QLineEdit(this));
    EdImpPers->setObjectName(QStringLiteral("EdImpPers"));
    g->addWidget(etichetta(QStringLiteral("Num. coperti: "), this), 0, 0);
    g->addWidget(EdNumCop, 0, 1);
    g->addWidget(etichetta(QStringLiteral("Tot. da pagare €: "), this), 1, 0);
    g->addWidget(EdImpPers, 1, 1);
    KeyFilter::install(EdNumCop, KeyFilter::Digits);
    KeyFilter::install(EdImpPers, KeyFilter::Date);
    auto *b = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annulla"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    g->addLayout(b, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRM_CONTOPERS::Conferma);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Both edits share the one event filter, which works on whichever edit it is called for.
    for (QLineEdit *e : {EdNumCop, EdImpPers})
        e->installEventFilter(this);
}

int TFRM_CONTOPERS::ShowContoPersonalizzato(
    TDeskPrompter &prompter, int &coperti, double &importo, QWidget *parent)
{
    coperti = 0;
    importo = 0;
    TFRM_CONTOPERS dialog(prompter, parent);
    const int r = dialog.exec();
    // The dialog is closed but still exists here, so its edits keep their text. They are cleared
    // on showing, not on closing.
    coperti = dialog.coperti();
    importo = dialog.importo();
    return r;
}

// Text that is empty, not a number or out of int range gives 0, the value Conferma refuses.
int TFRM_CONTOPERS::coperti() const
{
    bool ok = false;
    const int n = EdNumCop->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

double TFRM_CONTOPERS::importo() const
{
    try {
        return DigitsToFloat(EdImpPers->text());
    } catch (const std::exception &) {
        return 0; // not a number: no amount
    }
}

void TFRM_CONTOPERS::Conferma()
{
    // The covers come first: with both edits wrong, only this message appears and the focus goes
    // to the covers.
    if (coperti() <= 0) {
        QApplication::beep();
        EdNumCop->setFocus();
        m_prompter.showError(QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. coperti"));
        return;
    }
    // importo() is not used here because it turns a failed conversion into 0, and the user would
    // then get the missing amount message instead of the conversion's own.
    double valore = 0;
    try {
        valore = DigitsToFloat(EdImpPers->text());
    } catch (const std::exception &e) {
        // A lone separator is no number: the conversion's own error, the dialog stays.
        EdImpPers->setFocus();
        m_prompter.showError(QString::fromUtf8(e.what()));
        return;
    }
    if (valore == 0) {
        QApplication::beep();
        EdImpPers->setFocus();
        m_prompter.showError(QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire l'importo totale"));
        return;
    }
    accept();
}

void TFRM_CONTOPERS::showEvent(QShowEvent *event)
{
    // Clearing here means a dialog object shown again does not offer the earlier values.
    QDialog::showEvent(event);
    EdNumCop->clear();
    EdImpPers->clear();
    EdNumCop->setFocus();
}

bool TFRM_CONTOPERS::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        // The window losing or regaining the activation moves no focus between edits.
        const bool finestra
            = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
        // Events from window activation skip both focus branches. Returning true for a handled key
        // stops it before the edit sees it.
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
