#pragma once

class QAction;
class QMenu;
class QWidget;

// The pop-up menu of a print dialog: "Anteprima" (Ctrl+A), "Stampa" (Ctrl+S) and
// "Ritorno al menù" (Alt+U). The entries are the window's actions too, so their keys work
// anywhere in it; the caller connects them and decides how the menu is shown.
struct PrintMenu {
    explicit PrintMenu(QWidget *window);

    QMenu *menu;
    QAction *preview;
    QAction *print;
    QAction *back;
};
