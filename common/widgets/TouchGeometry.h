#pragma once

#include <QRect>

class QAbstractButton;
class QScreen;
class QWidget;

// Where a touch window goes on its screen, and how big its controls are.
//
// A window that is shown maximised or without a title bar takes the screen's available
// geometry itself: a bare X server (a till kiosk) has no window manager to maximise it,
// so the maximised state alone would leave the window at its own small size. Dialogs
// are kept inside the same geometry and centred on it; their buttons and radio targets
// are big enough for a finger.
namespace TouchGeometry {

// The least height of a touched control, and the side of a radio or check indicator.
constexpr int MinTouchHeight = 48;
constexpr int IndicatorSize = 30;

// The screen a window is shown on: its own once created, else its parent window's,
// else the primary screen.
QScreen *screenOf(const QWidget *widget);
// The available geometry of that screen (empty without any screen).
QRect availableGeometry(const QWidget *widget);

// Sets the window's geometry to the available geometry, now and whenever that geometry
// changes, and keeps the maximised state for the window managers that honour it.
void fillAvailableGeometry(QWidget *window);
// Shrinks the window to the available geometry where it is bigger, and centres it there.
void fitAndCentre(QWidget *window);

// A button at least MinTouchHeight high; a radio button or check box also gets an
// indicator of IndicatorSize.
void touchSize(QAbstractButton *button);

} // namespace TouchGeometry
