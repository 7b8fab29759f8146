/*
 * Builds a dialog with the present description in a read-only box and an empty box for the new
 * one, which the on-screen keyboard writes to. ShowModDescrizione makes the dialog, fills the
 * upper box and leaves it to execInto to run it and fetch the text through Nuova.
 */
#include "TfmModDescrizione.h"

#include "ModalResult.h"
#include "TKeyboard.h"
#include "TouchLook.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *memo(QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setFixedHeight(56);
    SetTouchFont(m, 12);
    return m;
}

} // namespace

TfmModDescrizione::TfmModDescrizione(QWidget *parent)
    : TMdWnTastiera(parent)
{
    setObjectName(QStringLiteral("TfmModDescrizione"));
    setTitleText(QStringLiteral("Modifica descrizione"));
    Content()->addWidget(new QLabel(QStringLiteral("attuale descrizione"), this));
    m_attuale = memo(this);
    m_attuale->setReadOnly(true);
    // A tap on the old text leaves the focus in the new one.
    m_attuale->setFocusPolicy(Qt::NoFocus);
    Content()->addWidget(m_attuale);
    Content()->addWidget(new QLabel(QStringLiteral("nuova descrizione"), this));
    m_nuova = memo(this);
    Content()->addWidget(m_nuova);
    connect(m_nuova, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_nuova->toPlainText();
        if (text.size() > MaxLength) {
            // Without the blocker, setPlainText would raise textChanged again from inside its own
            // handler. It also puts the cursor at the start, so the cursor is moved back to the
            // end for further typing.
            const QSignalBlocker block(m_nuova);
            m_nuova->setPlainText(text.left(MaxLength));
            m_nuova->moveCursor(QTextCursor::End);
        }
    });
    Keyboard1()->setLinkedControl(m_nuova);
    m_nuova->setFocus();
}

void TfmModDescrizione::SetAttuale(const QString &text)
{
    m_attuale->setPlainText(text.left(MaxLength));
}

QString TfmModDescrizione::Nuova() const
{
    return m_nuova->toPlainText();
}

ModalResult ShowModDescrizione(const QString &attuale, QString &nuova, QWidget *parent)
{
    TfmModDescrizione dlg(parent);
    dlg.SetAttuale(attuale);
    return execInto(dlg, nuova, &TfmModDescrizione::Nuova);
}
