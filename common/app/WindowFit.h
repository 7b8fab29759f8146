#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps every top-level window of the program on the screen it opens on, with or without
// a window manager (a till's bare X server places nothing). Installed on the application,
// it looks at each window as it is shown:
// - a window that fits the screen's available geometry keeps its size;
// - a larger one shrinks to the available geometry when its layout allows;
// - one whose content cannot shrink that far gets its content put in a scroll area, at
//   the size the form was made for, and the window takes the available size;
// - the window is then moved inside the available geometry: centred over its parent (or
//   the screen) when the program did not place it, pulled back inside otherwise.
// Popups, tooltips and windows shown full screen are left alone. A message box shows
// its text as the operator reads it (OperatorText::forDisplay): without the operations'
// names, long paths breaking inside the screen. A window that closes while no other window
// takes its place makes the modal one still open, or else the window it was opened over,
// the active window again, so the keyboard goes on working.
class WindowFit : public QObject {
    Q_OBJECT
public:
    explicit WindowFit(QObject *parent = nullptr);

    // Fits one window now (what the filter does when it is shown).
    static void fit(QWidget *window);

    // The scroll area fit() put the window's content in; null when it needed none.
    static QWidget *scrollAreaOf(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window that was active when each window was shown: where the keyboard goes back
    // when it closes and has no parent window.
    QHash<const QObject *, QPointer<QWidget>> m_openers;
};
