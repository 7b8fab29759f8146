#pragma once

#include <QApplication>
#include <QWidget>

// The height of the back office's work area: from the top of the screen down to the main
// menu's status bar, read off the menu window; 0 while there is no menu.
inline int DeskWorkAreaHeight()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        if (w->objectName() != QLatin1String("FRM_MENU"))
            continue;
        if (const auto *bar
            = w->findChild<QWidget *>(QStringLiteral("Panel3"), Qt::FindDirectChildrenOnly))
            return bar->y();
    }
    return 0;
}
