#include "ScreenFit.h"

#include "WindowShots.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>
#include <gtest/gtest.h>

namespace ScreenFit {

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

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

namespace {

int textWidth(const QFontMetrics &fm, QString text)
{
    text.remove(QLatin1Char('&'));
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Whole inside every panel up to the window (a scroll area's viewport excepted: its
// scroll bars are counted on their own).
bool wholeInside(QWidget *w, QWidget *window)
{
    const QRect r(w->mapTo(window, QPoint()), w->size());
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
            return true;
        if (!QRect(p->mapTo(window, QPoint()), p->size()).contains(r))
            return false;
        if (p == window)
            break;
    }
    return true;
}

} // namespace

QStringList cutTexts(QWidget *window)
{
    QStringList out;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (l->window() != window || !l->isVisibleTo(window) || l->wordWrap()
            || l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        const int room = l->contentsRect().width() - 2 * qMax(0, l->margin());
        const int need = textWidth(l->fontMetrics(), l->text());
        if (need > room + 1 || !wholeInside(l, window))
            out << QStringLiteral("label \"%1\" %2 wide for %3")
                       .arg(l->text().simplified())
                       .arg(room)
                       .arg(need);
    }
    for (QHeaderView *h : window->findChildren<QHeaderView *>()) {
        if (h->window() != window || !h->isVisibleTo(window) || h->orientation() != Qt::Horizontal
            || !h->model())
            continue;
        QFont font = h->font();
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString title = h->model()->headerData(i, Qt::Horizontal).toString();
            const QVariant f = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : font);
            const int need = textWidth(fm, title) + margin;
            if (!title.trimmed().isEmpty() && need > h->sectionSize(i) + 1)
                out << QStringLiteral("column \"%1\" %2 wide for %3")
                           .arg(title.simplified())
                           .arg(h->sectionSize(i))
                           .arg(need);
        }
    }
    for (QScrollArea *a : window->findChildren<QScrollArea *>()) {
        if (a->window() != window || !a->isVisibleTo(window))
            continue;
        if (a->horizontalScrollBar()->isVisibleTo(window)
            && a->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("%1 %2 scrolls sideways by %3")
                       .arg(QString::fromLatin1(a->metaObject()->className()), a->objectName())
                       .arg(a->horizontalScrollBar()->maximum());
    }
    return out;
}

void expectWhole(QWidget *window, const QString &where)
{
    const QString before = where.isEmpty() ? QString() : where + QStringLiteral(": ");
    const QStringList cut = unreachable(window);
    EXPECT_TRUE(cut.isEmpty()) << (before + cut.join(QStringLiteral("; "))).toStdString();
    const QStringList texts = cutTexts(window);
    EXPECT_TRUE(texts.isEmpty()) << (before + texts.join(QStringLiteral("; "))).toStdString();
}

void expectClosesFromItsButton(QWidget *window, const QString &button)
{
    auto *chiudi = window->findChild<QAbstractButton *>(button);
    ASSERT_NE(chiudi, nullptr) << button.toStdString();
    EXPECT_TRUE(chiudi->isVisibleTo(window));
    chiudi->click();
    EXPECT_FALSE(window->isVisible());
}

void shot(QWidget *window, const QString &name)
{
    saveWindowShot(window, "POS_SHOTS_DIR", name);
}

QString screenName()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace ScreenFit
