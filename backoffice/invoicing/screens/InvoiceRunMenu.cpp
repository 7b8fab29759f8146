/*
 * Builds the pop-up menu with no run logic of its own: one action presses the form's start button,
 * the other rejects the dialog.
 */
#include "InvoiceRunMenu.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>

QMenu *AddInvoiceRunMenu(QDialog &form, QPushButton &start)
{
    auto *menu = new QMenu(&form);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *run = menu->addAction(QStringLiteral("Elabora"));
    run->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    QAction *back = menu->addAction(QString::fromUtf8("Ritorno al menù"));
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    // The form gets the actions too, because a closed pop-up menu does not serve its shortcuts.
    for (QAction *a : {run, back}) {
        a->setShortcutContext(Qt::WindowShortcut);
        form.addAction(a);
    }
    form.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&form, &QWidget::customContextMenuRequested, menu,
        [&form, menu](const QPoint &at) { menu->popup(form.mapToGlobal(at)); });
    // click() does nothing on a disabled button, so this item follows the button's state.
    QObject::connect(run, &QAction::triggered, &start, &QPushButton::click);
    QObject::connect(back, &QAction::triggered, &form, &QDialog::reject);
    return menu;
}
