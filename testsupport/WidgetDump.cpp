/*
 * Turns the visible widgets of one window into text that can be compared between runs. describe
 * filters the window's children, writes a line for each remaining widget and sorts the lines, then
 * follows the focus chain for the Tab order. save writes that text to a file only when the
 * environment names a folder.
 */
#include "WidgetDump.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace WidgetDump {

namespace {

bool isPlainContainer(const QWidget *w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty()
        && (cls == QLatin1String("QWidget") || cls == QLatin1String("QFrame"));
}

bool isQtPart(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("qt_"));
}

QString textOf(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

QString line(QWidget *window, QWidget *w)
{
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    QString text = textOf(w);
    // A line break in a caption would split the widget's entry in two.
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QVariant tag = w->property("Tag");
    // The place leads, y before x, each padded to four characters so that sorting as text goes
    // from top to bottom: a button at x 10, y 8 starts "   8,  10". The texts go in with a single
    // arg call, so a "%1" inside a caption stays as it is.
    return QStringLiteral("%1,%2 %3x%4 %5 %6 \"%7\"%8")
        .arg(r.y(), 4)
        .arg(r.x(), 4)
        .arg(r.width())
        .arg(r.height())
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text,
            tag.isValid() ? QStringLiteral(" Tag=") + tag.toString() : QString());
}

bool takesTab(const QWidget *w, const QWidget *window)
{
    // A widget with a focus proxy passes its focus on, so it is no stop of its own.
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
        && w->window() == window && !w->focusProxy();
}

} // namespace

QString describe(QWidget *window)
{
    QStringList widgets;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || isPlainContainer(w) || isQtPart(w))
            continue;
        widgets << line(window, w);
    }
    widgets.sort();
    QStringList chain;
    QWidget *start = window;
    QWidget *w = start->nextInFocusChain();
    // The focus chain is a ring that comes back to the window; the guard ends the walk after 2000
    // steps if it does not.
    for (int guard = 0; w && w != start && guard < 2000; ++guard, w = w->nextInFocusChain()) {
        if (takesTab(w, window))
            chain << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return QStringLiteral("%1 %2x%3\n%4\nTab:\n%5\n")
        .arg(QString::fromLatin1(window->metaObject()->className()))
        .arg(window->width())
        .arg(window->height())
        .arg(widgets.join(QLatin1Char('\n')), chain.join(QLatin1Char('\n')));
}

void save(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("POS_DUMP_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile out(QDir(folder).filePath(name));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(describe(window).toUtf8());
}

} // namespace WidgetDump
