#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QRect;
class QWidget;

// Checks of a window at the size of a till's screen, shared by the screen tests.
namespace ScreenFit {

// What of a shown window cannot be reached: the window itself when it is not inside the
// screen's available geometry, and every shown button that is cut by the window's edge
// or by a panel around it. A button inside a scroll area counts as reachable when it is
// whole inside the area's content (the operator scrolls to it).
QStringList unreachable(QWidget *window);

// What of a shown window cannot be read whole: a one-line label narrower than its text
// or cut by a panel around it, a grid's column header narrower than its title, and a
// form's scroll area that needs its horizontal scroll bar (a column of fields off to the
// right). Grids that scroll sideways through their columns are not counted.
QStringList cutTexts(QWidget *window);

// The grid cells of a shown window that do not show their whole text: a cell narrower than
// its text (or, in a grid that wraps its texts, lower than the wrapped lines), a column cut by
// the grid's edge, and a grid that scrolls sideways to show its columns. Only the rows in
// view are looked at.
QStringList cutCells(QWidget *window);

// The test's check of a shown window: nothing unreachable and no text cut, each failure
// listed after `where` (the page or the tab the window shows) when one is given.
void expectWhole(QWidget *window, const QString &where = {});

// Without a window manager's close button a window closes from its own: the button of
// that object name shows, and a click on it closes the window.
void expectClosesFromItsButton(
    QWidget *window, const QString &button = QStringLiteral("BtnChiudi"));

// Shows each other page of the window's visible tabs in turn, calling page with the page's
// name after the window's ("name \"tab\""), and comes back to the page that was shown.
void eachOtherTabPage(
    QWidget *window, const QString &name, const std::function<void(const QString &page)> &page);

// Saves a picture of the window into the folder POS_SHOTS_DIR names, when it is set.
void shot(QWidget *window, const QString &name);

// "TColor95Button BtnOk \"Ok\" at 10,20 80x60": a widget's class, its object name, a
// button's text, and the rectangle r given for it.
QString describe(const QWidget *w, const QRect &r);

// "800x600": the size of the primary screen.
QString screenName();

} // namespace ScreenFit
