/*
 * Clears the minimised state before raising a window, and wraps this in a callback that may
 * outlive the widget.
 */
#include "BusWidgetRaise.h"

#include <QPointer>
#include <QWidget>

void RaiseToFront(QWidget *widget)
{
    // Other state bits, such as maximised, are kept.
    widget->setWindowState((widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    widget->show();
    widget->raise();
    widget->activateWindow();
}

PrevInstance::Raiser RaiserOf(QWidget *widget)
{
    return [target = QPointer<QWidget>(widget)] {
        if (!target)
            return false;
        RaiseToFront(target.data());
        return true;
    };
}
