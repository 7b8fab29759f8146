/*
 * Asks for operator and password in a dialog with an on-screen keyboard. ShowLogin runs it
 * modally; the event filter and ProssimoCampo keep focus and keyboard on the same edit, and
 * Conferma checks the entries, closing with mrOk on success or mrCancel once the attempts are used
 * up.
 */
#include "TfmUtente.h"

#include "ModalResult.h"
#include "TDmDatabase.h"
#include "TKeyboard.h"
#include "TWnMessageDlg.h"
#include "TouchLoginCheck.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtDebug>

TfmUtente::TfmUtente(Database *config, const QString &cipherKey, QWidget *parent)
    : TMdWnTastiera(parent)
    , m_config(config)
    , m_cipherKey(cipherKey)
{
    setObjectName(QStringLiteral("fmUtente"));
    setTitleText(QStringLiteral("Login"));
    QFont font = this->font();
    font.setPointSize(14);
    font.setBold(true);

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(16);
    m_utente = new QLineEdit(this);
    m_utente->setObjectName(QStringLiteral("edtUtente"));
    m_passw = new QLineEdit(this);
    m_passw->setObjectName(QStringLiteral("edtPassw"));
    m_passw->setEchoMode(QLineEdit::Password);
    for (QLineEdit *edit : {m_utente, m_passw}) {
        edit->setFont(font);
        edit->setMinimumHeight(36);
        // Without the filter on both edits, the keyboard would not follow a tap into the other
        // field, and Return would reach the dialog.
        edit->installEventFilter(this);
    }
    auto *lblUtente = new QLabel(QStringLiteral("Operatore"), this);
    auto *lblPassw = new QLabel(QStringLiteral("Password"), this);
    lblUtente->setFont(font);
    lblPassw->setFont(font);
    form->addRow(lblUtente, m_utente);
    form->addRow(lblPassw, m_passw);
    Content()->addLayout(form);

    Keyboard1()->setUpperCase(true);
    Keyboard1()->setLinkedControl(m_utente);
    connect(Keyboard1(), &TKeyboard::enterPressed, this, [this] { ProssimoCampo(); });
    m_utente->setFocus();
}

bool TfmUtente::eventFilter(QObject *watched, QEvent *event)
{
    // Catches every way the focus can arrive, such as a tap or Tab, and then lets the event
    // continue to the edit.
    if (event->type() == QEvent::FocusIn && (watched == m_utente || watched == m_passw))
        Keyboard1()->setLinkedControl(static_cast<QWidget *>(watched));
    // Return in an edit is never the dialog's default button. The on-screen keyboard's
    // Enter moves the focus itself (enterPressed); the physical Enter goes from the
    // operator to the password and, in the password with an operator typed, logs in.
    if (event->type() == QEvent::KeyPress && (watched == m_utente || watched == m_passw)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Events sent by the program itself are not spontaneous. They are swallowed here
            // because enterPressed already moves the focus, and a second move would bring it back.
            if (!event->spontaneous())
                return true;
            if (watched == m_passw && !m_utente->text().trimmed().isEmpty())
                Conferma();
            else
                ProssimoCampo();
            return true;
        }
    }
    return TMdWnTastiera::eventFilter(watched, event);
}

void TfmUtente::ProssimoCampo()
{
    // With two fields, next is simply the other one; when neither has the focus, it goes to the
    // operator.
    QLineEdit *next = focusWidget() == m_utente ? m_passw : m_utente;
    next->setFocus();
    Keyboard1()->setLinkedControl(next);
}

void TfmUtente::Conferma()
{
    if (CheckUtentePassword(m_config, m_cipherKey, m_utente->text(), m_passw->text())) {
        done(mrOk);
        return;
    }
    // A failure with the counter at 1 announces 2 more attempts and at 2 announces 1; at 3 the
    // dialog closes without a message. The counter rises only after the text has used it.
    if (m_tentativo > 2) {
        done(mrCancel);
        return;
    }
    ShowTouchMessage(messageLog, TouchMessageKind::Errore,
        QStringLiteral("Nome utente o password errati\n\rAncora %1 tentativi").arg(3 - m_tentativo),
        this);
    ++m_tentativo;
}

ModalResult ShowLogin(
    QString &name, Database *config, const QString &cipherKey, MessageLogSink *log, QWidget *parent)
{
    TfmUtente form(config, cipherKey, parent);
    // Set before exec, because Conferma hands this log to the error message.
    form.messageLog = log;
    if (!name.isEmpty())
        form.edtUtente()->setText(name);
    // The program's log tells when a login was asked, as it tells the messages shown.
    qInfo().noquote() << QStringLiteral("Login: richiesto l'accesso dell'operatore");
    const ModalResult result = modalResult(form.exec());
    // The caller's name changes only on mrOk, and receives the text as typed, without trimming;
    // after a cancel it keeps its old value.
    if (result == mrOk)
        name = form.edtUtente()->text();
    return result;
}
