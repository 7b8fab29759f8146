#include "TouchKeystrokes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace TouchKeystrokes {

void pressKey(QWidget *target, int key, const QString &text)
{
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes of printable characters are their upper-case code points.
        pressKey(target, int(c.toUpper().unicode()), QString(c));
    }
}

} // namespace TouchKeystrokes
