/*
 * Measures a laid-out window and lists in words what the operator could not reach or read. The
 * list functions walk the window's child widgets, skip those hidden or belonging to another
 * window, and return one line per finding, so an empty list means a pass. expectWhole turns two of
 * these lists into test failures; cutCells is left for a test to call by itself. The remaining
 * functions drive the window: they click its closing button, walk its tab pages or save its
 * picture.
 */
#include "ScreenFit.h"

#include "WindowShots.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QWidget>
#include <gtest/gtest.h>

namespace ScreenFit {

namespace {

// Leaves out what the desktop reserves, such as a task bar. A QGuiApplication with a screen must
// exist.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// The caller chooses the coordinates of r: unreachable() passes screen coordinates for the window
// and window coordinates for its buttons.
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
    // The frame counts too: a window whose content fits is still reported when its title bar or
    // border leaves the screen.
    if (!available().contains(window->frameGeometry()))
        out << QStringLiteral("the window ") + describe(window, window->frameGeometry());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // isVisibleTo() leaves out buttons on tab pages not shown now; eachOtherTabPage() brings
        // those up.
        if (b->window() != window || !b->isVisibleTo(window) || b->size().isEmpty())
            continue;
        // Whole inside each panel up to the window, or up to the content of a scroll area
        // that holds it.
        QWidget *top = window;
        // Qt puts the content widget inside the viewport and the viewport inside the area, so the
        // area is the content's grandparent. The innermost area wins, and the checks below stop at
        // its content.
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(
                    p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                area && area->widget() == p) {
                top = p;
                break;
            }
        }
        const QRect r(b->mapTo(top, QPoint()), b->size());
        // A button 80 wide at x 750 in a panel 800 wide covers 750 to 829, beyond the last pixel
        // 799, and is reported.
        bool whole = top->rect().contains(r);
        for (QWidget *p = b->parentWidget(); whole && p && p != top; p = p->parentWidget()) {
            // A scroll area's viewport clips what it scrolls: only the content counts.
            if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
                continue;
            whole = QRect(p->mapTo(top, QPoint()), p->size()).contains(r);
        }
        // Only buttons outside a scroll area must be on the screen now; scrolled content may lie
        // beyond it until the operator scrolls.
        if (top == window)
            whole
                = whole && available().contains(QRect(window->mapToGlobal(r.topLeft()), r.size()));
        // Given in window coordinates even when the check was made against a scroll area's
        // content.
        if (!whole)
            out << describe(b, QRect(b->mapTo(window, QPoint()), r.size()));
    }
    return out;
}

namespace {

// Width of the widest line, since a text with line breaks needs no more room than that. The & that
// marks a shortcut key is not drawn, so "&Ok" is measured as "Ok".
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
        // The parent being a scroll area makes p its viewport; what lies further out is not
        // checked for this widget.
        if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
            return true;
        // The window itself is tested too, before the loop ends on it.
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
        // Wrapped and rich texts are left out: the width of their plain lines says nothing about
        // how they are laid out.
        if (l->window() != window || !l->isVisibleTo(window) || l->wordWrap()
            || l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        // The label's margin applies on both sides. With a contents width of 100 and a margin of 4
        // the room is 92; one pixel of tolerance lets a text of 93 pass, while 94 is reported.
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
        // The style's header margin stands on both sides of the title, hence twice.
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A header that highlights its sections draws the title of a column with a selected
        // cell in bold (a grid's selected row makes every title bold).
        const auto *view = qobject_cast<const QAbstractItemView *>(h->parentWidget());
        const auto highlighted = [&](int section) {
            return h->highlightSections() && view && view->selectionModel()
                && view->selectionModel()->columnIntersectsSelection(section, view->rootIndex());
        };
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString title = h->model()->headerData(i, Qt::Horizontal).toString();
            const QVariant f = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            // A font the model gives for the title replaces the header's own; bold is then added
            // on top of either, as bold titles are wider.
            QFont titleFont = f.isValid() ? f.value<QFont>() : font;
            if (highlighted(i))
                titleFont.setBold(true);
            const QFontMetrics fm(titleFont);
            const int need = textWidth(fm, title) + margin;
            // A title 70 wide with a header margin of 4 needs 78: a section of 77 still passes by
            // the one pixel of tolerance, one of 76 is reported.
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
        // A maximum above 0 is the number of pixels that do not fit. The bar must also be shown,
        // so an area whose policy hides it is not listed.
        if (a->horizontalScrollBar()->isVisibleTo(window)
            && a->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("%1 %2 scrolls sideways by %3")
                       .arg(QString::fromLatin1(a->metaObject()->className()), a->objectName())
                       .arg(a->horizontalScrollBar()->maximum());
    }
    return out;
}

QStringList cutCells(QWidget *window)
{
    QStringList out;
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->model())
            continue;
        const QString name = view->objectName().isEmpty()
            ? QString::fromLatin1(view->metaObject()->className())
            : view->objectName();
        if (view->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("grid %1 scrolls sideways by %2")
                       .arg(name)
                       .arg(view->horizontalScrollBar()->maximum());
        const QRect viewport = view->viewport()->rect();
        // The space Qt's styles leave on each side of an item's text: the focus frame margin and
        // one pixel.
        const int margin
            = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (view->isRowHidden(row))
                continue;
            for (int column = 0; column < model->columnCount(); ++column) {
                if (view->isColumnHidden(column))
                    continue;
                const QModelIndex index = model->index(row, column);
                const QRect cell = view->visualRect(index);
                // Rows scrolled out of view are skipped, and so is the last row when the grid's
                // lower edge cuts it, which is normal in a scrolling grid.
                if (cell.isEmpty() || !viewport.intersects(cell)
                    || cell.bottom() > viewport.bottom())
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString().trimmed();
                if (text.isEmpty())
                    continue;
                const QVariant f = index.data(Qt::FontRole);
                const QFontMetrics fm(f.isValid() ? f.value<QFont>() : view->font());
                // A cell 100 wide with a margin of 3 leaves 94 for the text; an icon 16 wide takes
                // 19 more and leaves 75.
                int room = cell.width() - 2 * margin;
                if (index.data(Qt::DecorationRole).isValid())
                    room -= view->iconSize().width() + margin;
                const bool cutByEdge
                    = cell.left() < viewport.left() || cell.right() > viewport.right();
                // A cell crossing the grid's edge counts as cut whatever its text measures, so the
                // measuring below is skipped.
                bool cut = cutByEdge;
                if (!cut && view->wordWrap())
                    cut = fm.boundingRect(QRect(0, 0, qMax(1, room), 10000), Qt::TextWordWrap, text)
                              .height()
                        > cell.height();
                else if (!cut)
                    cut = textWidth(fm, text) > room;
                if (cut)
                    out << QStringLiteral("grid %1 row %2 column %3 \"%4\" in %5x%6")
                               .arg(name)
                               .arg(row)
                               .arg(column)
                               .arg(text)
                               .arg(cell.width())
                               .arg(cell.height());
            }
        }
    }
    return out;
}

void expectWhole(QWidget *window, const QString &where)
{
    const QString before = where.isEmpty() ? QString() : where + QStringLiteral(": ");
    const QStringList cut = unreachable(window);
    // EXPECT rather than ASSERT, so that cut texts are still listed when something is unreachable.
    EXPECT_TRUE(cut.isEmpty()) << (before + cut.join(QStringLiteral("; "))).toStdString();
    const QStringList texts = cutTexts(window);
    EXPECT_TRUE(texts.isEmpty()) << (before + texts.join(QStringLiteral("; "))).toStdString();
}

void expectClosesFromItsButton(QWidget *window, const QString &button)
{
    auto *chiudi = window->findChild<QAbstractButton *>(button);
    // ASSERT leaves only this function; the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_NE(chiudi, nullptr) << button.toStdString();
    EXPECT_TRUE(chiudi->isVisibleTo(window));
    // click() runs the connected slots before it returns, so the next line sees their effect. A
    // disabled button ignores it, and the window then still shows.
    chiudi->click();
    EXPECT_FALSE(window->isVisible());
}

void shot(QWidget *window, const QString &name)
{
    saveWindowShot(window, "POS_SHOTS_DIR", name);
}

QString screenName()
{
    // The full screen, reserved areas included, unlike available().
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

void eachOtherTabPage(
    QWidget *window, const QString &name, const std::function<void(const QString &page)> &page)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        // Tab widgets are taken one after another, each put back before the next. One nested in a
        // page that is not shown is therefore passed over.
        if (!tabs->isVisibleTo(window))
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            // The current page is left to the caller, who has it on screen already; disabled and
            // hidden tabs cannot be reached by the operator.
            if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            page(name + QStringLiteral(" \"") + tabs->tabText(i) + QLatin1Char('"'));
        }
        tabs->setCurrentIndex(current);
    }
}

} // namespace ScreenFit
