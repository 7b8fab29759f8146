#include "WindowFit.h"

#include "OperatorText.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char *const ScrollName = "WindowFitScroll";

bool fitsOn(const QSize &s, const QSize &room)
{
    return s.width() <= room.width() && s.height() <= room.height();
}

bool isFitted(const QWidget *w)
{
    if (!w->isWindow() || w->windowState() & Qt::WindowFullScreen)
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

QRect availableFor(const QWidget *w)
{
    const QWidget *parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QScreen *screen = nullptr;
    if (parent && parent->isVisible())
        screen = parent->screen();
    if (!screen)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The smallest size the window's content allows.
QSize minimumOf(QWidget *w)
{
    QSize min = w->minimumSize();
    if (QLayout *l = w->layout()) {
        l->activate();
        min = min.expandedTo(l->totalMinimumSize());
    } else {
        // Widgets placed by hand need the room up to their far edges.
        const QRect used = w->childrenRect();
        min = min.expandedTo(QSize(used.right() + 1, used.bottom() + 1));
    }
    return min;
}

// Puts the window's content, as made for `designed`, in a scroll area that fills the
// window.
void wrapInScrollArea(QWidget *w, const QSize &designed)
{
    auto *scroll = new QScrollArea(w);
    scroll->setObjectName(QLatin1String(ScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (auto *main = qobject_cast<QMainWindow *>(w)) {
        // The main window keeps its menu, tool and status bars; the central widget scrolls.
        QWidget *central = main->takeCentralWidget();
        if (!central) {
            delete scroll;
            return;
        }
        central->setMinimumSize(central->minimumSize().expandedTo(
            central->layout() ? central->layout()->totalMinimumSize() : central->size()));
        scroll->setWidget(central);
        main->setCentralWidget(scroll);
        return;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("WindowFitContent"));
    QLayout *layout = w->layout();
    content->setMinimumSize(layout ? minimumOf(w) : designed);
    if (layout)
        content->setLayout(layout); // takes the layout and the widgets it manages
    // The widgets placed by hand keep their place in the content.
    const QList<QWidget *> children = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child == scroll || child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        const QRect geometry = child->geometry();
        child->setParent(content);
        child->setGeometry(geometry);
        if (!hidden)
            child->show();
    }
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

} // namespace

WindowFit::WindowFit(QObject *parent)
    : QObject(parent)
{
}

QWidget *WindowFit::scrollAreaOf(const QWidget *window)
{
    return window->findChild<QScrollArea *>(QLatin1String(ScrollName));
}

void WindowFit::fit(QWidget *w)
{
    if (!isFitted(w))
        return;
    const QRect avail = availableFor(w);
    if (avail.isEmpty())
        return;
    const QSize size = w->size();
    if (!fitsOn(size, avail.size())) {
        const QSize target = size.boundedTo(avail.size());
        if (!fitsOn(minimumOf(w), target) && !scrollAreaOf(w)) {
            if (w->maximumSize().width() < target.width()
                || w->maximumSize().height() < target.height())
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            wrapInScrollArea(w, size);
            w->setMinimumSize(0, 0);
        }
        w->resize(target);
    }
    // Placed: centred over the parent window (or the screen) unless the program placed it,
    // and inside the available geometry in any case.
    QRect r(w->pos(), w->size());
    if (!w->testAttribute(Qt::WA_Moved)) {
        const QWidget *parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        const QRect over = parent && parent->isVisible() ? parent->geometry() : avail;
        r.moveCenter(over.center());
    }
    r.moveLeft(qMax(avail.left(), qMin(r.left(), avail.right() - r.width() + 1)));
    r.moveTop(qMax(avail.top(), qMin(r.top(), avail.bottom() - r.height() + 1)));
    if (r.topLeft() != w->pos()) {
        const bool moved = w->testAttribute(Qt::WA_Moved);
        w->move(r.topLeft());
        w->setAttribute(Qt::WA_Moved, moved);
    }
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->textFormat() != Qt::RichText)
            box->setText(OperatorText::forDisplay(box->text()));
        if (isFitted(w)) {
            if (QWidget *active = QApplication::activeWindow(); active && active != w)
                m_openers.insert(w, active);
            fit(w);
            // A form that sizes itself while it is shown is fitted again after it did.
            QPointer<QWidget> guard(w);
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard && guard->isVisible())
                        fit(guard);
                },
                Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // A window that closes gives the keyboard back to the one under it: without a
        // window manager no window would be active until the operator clicked one.
        if (isFitted(w)) {
            QPointer<QWidget> under = m_openers.take(w);
            if (!under && w->parentWidget())
                under = w->parentWidget()->window();
            QMetaObject::invokeMethod(
                this,
                [under] {
                    if (QApplication::activeWindow())
                        return;
                    QWidget *next = QApplication::activeModalWidget();
                    if (!next)
                        next = under;
                    if (next && next->isVisible())
                        next->activateWindow();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
