/*
 * Sizes and places windows for touch use from the available area of their screen. screenOf finds
 * the screen, availableGeometry reads its area, and the filling and centring functions apply it,
 * doing nothing to the geometry when that area is empty. touchSize works on single buttons, apart
 * from the screen.
 */
#include "TouchGeometry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Set on a window whose geometry follows its screen, so that it follows only once.
constexpr char FollowsScreen[] = "touchGeometryFollowsScreen";

void cover(QWidget *window)
{
    const QRect area = TouchGeometry::availableGeometry(window);
    if (area.isEmpty())
        return;
    window->setGeometry(area);
    // Adds the flag to the present state, so other state flags survive.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
} // namespace

namespace TouchGeometry {

QScreen *screenOf(const QWidget *widget)
{
    // A window not yet created has no handle, so the search climbs to the parent's window, and so
    // on up.
    for (const QWidget *w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (const QWindow *handle = w->windowHandle(); handle && handle->screen())
            return handle->screen();
    }
    return QGuiApplication::primaryScreen();
}

QRect availableGeometry(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return screen ? screen->availableGeometry() : QRect();
}

void fillAvailableGeometry(QWidget *window)
{
    cover(window);
    // A repeated call covers the screen again but must not connect a second time.
    if (window->property(FollowsScreen).toBool())
        return;
    window->setProperty(FollowsScreen, true);
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QPointer<QWidget> guard(window);
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(screen, &QScreen::availableGeometryChanged, window, [guard] {
        if (guard)
            cover(guard);
    });
}

void fitAndCentre(QWidget *window)
{
    const QRect area = availableGeometry(window);
    if (area.isEmpty())
        return;
    // Each side is limited on its own: 1200x700 in an area of 1024x768 becomes 1024x700.
    const QSize size = window->size().boundedTo(area.size());
    if (size != window->size())
        window->resize(size);
    QRect frame(QPoint(), size);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void touchSize(QAbstractButton *button)
{
    // Only raises the minimum: 32 becomes 48, while 60 stays.
    button->setMinimumHeight(std::max(button->minimumHeight(), MinTouchHeight));
    if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button)) {
        const QString side = QString::number(IndicatorSize);
        const QString kind = qobject_cast<QRadioButton *>(button) ? QStringLiteral("QRadioButton")
                                                                  : QStringLiteral("QCheckBox");
        // Appended, so the style the button already had is kept.
        button->setStyleSheet(button->styleSheet() + kind + QStringLiteral("::indicator { width: ")
            + side + QStringLiteral("px; height: ") + side + QStringLiteral("px; }"));
    }
}

} // namespace TouchGeometry
