/*
 * Marks the edit control that has the focus and shows a tooltip in a status label. One connection
 * to the application's focusChanged signal drives it: a move first undoes the look of the widget
 * left, then marks the one entered, in both cases only for descendants of the given window. No
 * earlier colour is stored, since leaving reads it from the application palette.
 */
#include "QuorloFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace quorlo {

namespace {

const QColor Aqua(0, 255, 255);

// The edit control a widget is, or holds as its editor (a spin box, an editable combo).
QWidget *editOf(QWidget *control)
{
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control)
        || qobject_cast<QTextEdit *>(control))
        return control;
    return nullptr;
}

void setBase(QWidget *edit, const QColor &colour)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

// Selects the character at the start of a text edit's selection (its cursor).
template<class TextEdit> void selectOneCharacter(TextEdit *edit)
{
    // Setting the position drops the old selection and the move then extends from there: 3 to 8
    // becomes 3 to 4. At the end of the text nothing is selected.
    QTextCursor c = edit->textCursor();
    c.setPosition(c.selectionStart());
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

} // namespace

void EntraFuoco(QWidget *control, QLabel *panel)
{
    if (!control)
        return;
    if (QWidget *edit = editOf(control)) {
        setBase(edit, Aqua);
        if (auto *line = qobject_cast<QLineEdit *>(edit)) {
            // selectionStart() is -1 without a selection, so the cursor position stands in.
            const int start
                = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            line->setSelection(start, 1);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit)) {
            selectOneCharacter(plain);
        } else if (auto *text = qobject_cast<QTextEdit *>(edit)) {
            selectOneCharacter(text);
        }
    }
    if (panel)
        panel->setText(control->toolTip());
}

void EsciFuoco(QWidget *control, QLabel *panel)
{
    if (!control)
        return;
    if (QWidget *edit = editOf(control))
        setBase(edit, QApplication::palette(edit).color(QPalette::Base));
    if (panel)
        panel->clear();
}

void InstallaSchemaFuoco(QWidget *window, QLabel *panel)
{
    // The connection ends with window, its context object, but the panel may be deleted earlier;
    // its QPointer then reads null.
    QPointer<QWidget> w(window);
    QPointer<QLabel> p(panel);
    QObject::connect(qApp, &QApplication::focusChanged, window, [w, p](QWidget *old, QWidget *now) {
        if (!w)
            return;
        // The line edit inside a spin box or a combo carries its owner's hint.
        const auto owner = [](QWidget *x) -> QWidget * {
            if (x && x->toolTip().isEmpty() && x->parentWidget()
                && (qobject_cast<QAbstractSpinBox *>(x->parentWidget())
                    || x->parentWidget()->inherits("QComboBox")))
                return x->parentWidget();
            return x;
        };
        // Leaving comes first because it clears the panel; done after entering, it would wipe the
        // new hint.
        if (old && w->isAncestorOf(old)) {
            EsciFuoco(old, p);
        }
        if (now && w->isAncestorOf(now)) {
            // No panel is passed, as EntraFuoco would show the widget's own tooltip and not its
            // owner's.
            EntraFuoco(now, nullptr);
            if (p)
                p->setText(owner(now)->toolTip());
        }
    });
}

} // namespace quorlo
