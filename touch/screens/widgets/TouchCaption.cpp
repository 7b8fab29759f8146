/*
 * Makes a window frameless at its former size; visibility is read first because changing the flag
 * hides the window.
 */
#include "TouchCaption.h"

#include <QWidget>

void RemoveCaption(QWidget *form)
{
    if (!form)
        return;
    const bool visible = form->isVisible();
    const int clientHeight = form->height();
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->resize(form->width(), clientHeight);
    // Changing the window flags hides a shown window.
    if (visible)
        form->show();
}

void RemoveFormCaption(QWidget *form)
{
    RemoveCaption(form);
}
