/*
 * Turns a Ctrl key press on a form into an action on a child widget found by its object name, so a
 * form joins the scheme by naming its widgets. The record commands look up a usable navigator and
 * press one of its buttons; the menu, decode and close keys act directly. The result tells the
 * caller whether the key was used up.
 */
#include "HandleNavigationKey.h"

#include "DatasetNavigator.h"
#include "TDeskPrompter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

DatasetNavigator *navigator(QWidget *form, const char *name)
{
    auto *nav = form->findChild<DatasetNavigator *>(QLatin1String(name));
    // isEnabled() is also false while a parent widget is disabled, so disabling a panel switches
    // off the keys of the navigator on it.
    if (!nav || !nav->isEnabled() || !nav->dataset())
        return nullptr;
    return nav;
}

bool run(QWidget *form, const char *name, DatasetNavigator::Button button, bool onlyEditing = false)
{
    DatasetNavigator *nav = navigator(form, name);
    // Outside an edit, Post and Cancel report the key as unused, so the caller can still let it
    // through to the focused control.
    if (!nav || (onlyEditing && !nav->dataset()->isEditing()))
        return false;
    nav->btnClick(button);
    return true;
}

bool isEditControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

bool HandleNavigationKey(QWidget *form, QKeyEvent *event, TDeskPrompter &prompter)
{
    // The modifiers must equal Ctrl exactly: Ctrl+Shift+Z or Ctrl+Alt+Z is not taken.
    if (!form || event->modifiers() != Qt::ControlModifier)
        return false;
    bool done = false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done = run(form, "DB_NAV1", DatasetNavigator::Post, true);
        break;
    case Qt::Key_Z:
        done = run(form, "DB_NAV1", DatasetNavigator::Cancel, true);
        break;
    case Qt::Key_Home:
        done = run(form, "DB_NAV2", DatasetNavigator::First);
        break;
    case Qt::Key_PageUp:
        done = run(form, "DB_NAV2", DatasetNavigator::Prior);
        break;
    case Qt::Key_PageDown:
        done = run(form, "DB_NAV2", DatasetNavigator::Next);
        break;
    case Qt::Key_End:
        done = run(form, "DB_NAV2", DatasetNavigator::Last);
        break;
    case Qt::Key_Insert:
        // The insert is made and the key goes on.
        run(form, "DB_NAV3", DatasetNavigator::Insert);
        return false;
    case Qt::Key_Delete:
        if (DatasetNavigator *nav = navigator(form, "DB_NAV3")) {
            // This question stands for the navigator's own: the record is deleted once
            // asked.
            if (prompter.askOkCancel(QStringLiteral("Elimino il Record ?")))
                nav->btnClick(DatasetNavigator::Delete, false);
            // Set after a refusal too: the key has had its answer and must not go on to the
            // focused control.
            done = true;
        }
        break;
    case Qt::Key_M:
        if (auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
            menu->popup(form->mapToGlobal(form->contentsRect().topLeft()));
            done = true;
        }
        break;
    case Qt::Key_T: {
        QWidget *focused = QApplication::focusWidget();
        // A widget without the property gives 0, which the range test below turns away. An edit
        // with Tag 3 leads to BTN_DECOD3.
        const int tag = focused ? focused->property("Tag").toInt() : 0;
        if (focused && isEditControl(focused) && tag >= 1 && tag <= 999) {
            if (auto *button
                = form->findChild<QAbstractButton *>(QStringLiteral("BTN_DECOD%1").arg(tag))) {
                button->click();
                done = true;
            }
        }
        break;
    }
    case Qt::Key_U:
        form->close();
        // The key counts as used even when the form's close event refuses to close.
        done = true;
        break;
    default:
        break;
    }
    return done;
}
