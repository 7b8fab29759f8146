/*
 * Creates the print actions once and shares them between the menu and its window.
 */
#include "PrintMenu.h"

#include <QAction>
#include <QMenu>

// The other initialisers use menu, so it must stay declared before them.
PrintMenu::PrintMenu(QWidget *window)
    : menu(new QMenu(window))
    , preview(menu->addAction(QStringLiteral("Anteprima")))
    , print(menu->addAction(QStringLiteral("Stampa")))
    , back(menu->addAction(QString::fromUtf8("Ritorno al menù")))
{
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    // Adding them to the window keeps the shortcuts working while the menu is closed.
    for (QAction *a : {preview, print, back}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
}
