#include "ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace ScreenFit {

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QWidget *w, const QRect &r)
{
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

} // namespace

QStringList unreachable(QWidget *window)
{
    QStringList out;
    if (!available().contains(window->frameGeometry()))
        out << QStringLiteral("the window ") + describe(window, window->frameGeometry());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() != window || !b->isVisibleTo(window) || b->size().isEmpty())
            continue;
        // Whole inside each panel up to the window, or up to the content of a scroll area
        // that holds it.
        QWidget *top = window;
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(
                    p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                area && area->widget() == p) {
                top = p;
                break;
            }
        }
        const QRect r(b->mapTo(top, QPoint()), b->size());
        bool whole = top->rect().contains(r);
        for (QWidget *p = b->parentWidget(); whole && p && p != top; p = p->parentWidget()) {
            // A scroll area's viewport clips what it scrolls: only the content counts.
            if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
                continue;
            whole = QRect(p->mapTo(top, QPoint()), p->size()).contains(r);
        }
        if (top == window)
            whole
                = whole && available().contains(QRect(window->mapToGlobal(r.topLeft()), r.size()));
        if (!whole)
            out << describe(b, QRect(b->mapTo(window, QPoint()), r.size()));
    }
    return out;
}

void shot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("POS_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name));
}

QString screenName()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace ScreenFit
