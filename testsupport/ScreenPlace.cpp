/*
 * Gives the screen checks their limit, the primary screen's available area, and a readable name
 * for a widget found outside it.
 */
#include "ScreenPlace.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QWidget *w, const QRect &r)
{
    // A button without text, or with blanks only, gets no quotes; line breaks in a text become
    // single spaces, keeping the description on one line.
    QString name = w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w);
        b && !b->text().trimmed().isEmpty())
        name += QStringLiteral(" \"") + b->text().simplified() + QLatin1Char('"');
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), name)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace ScreenFit
