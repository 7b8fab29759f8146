/*
 * Works out the shape of a balloon and paints it in a borderless pop-up. ActivateHint checks the
 * settings in force and calls showBalloon, which copies them, picks font and colours with Look,
 * measures with Layout and shows the window. paintEvent works from these copies alone, so later
 * changes of the settings wait for the next balloon. With bbUseRegions the window is masked to the
 * balloon's shape. Without it the window stays rectangular over a grabbed picture of the screen,
 * and an application-wide event filter hides it on clicks, mouse moves and, with bbHideOnPaint,
 * repaints beneath it.
 */
#include "TBalloonWindow.h"

#include "Visual3D.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The 15 of TailSide plus a 9 pixel text margin on both sides: 15 + 18 = 33.
constexpr int ExtraWidth = 33; // text to window, besides the shadow
// TailBelow (19) plus both 9 pixel margins make 37; the remaining pixel is spare height for the
// text.
constexpr int ExtraHeight = 38;
// Keeps the tail's base on the body: with the deepest shadow, 16, the body is 59 - 16 - 15 = 28
// wide and covers x 15 to 42, while the tail ends 41 from its tip.
constexpr int MinWidth = 59;
constexpr int TailSide = 15; // body to window edge on the tail's side
constexpr int TailBelow = 19;
constexpr int CornerRound = 18;

bool fromLeft(TBalloonPosition p)
{
    return p == TBalloonPosition::bpAboveRight || p == TBalloonPosition::bpBelowRight;
}

bool below(TBalloonPosition p)
{
    return p == TBalloonPosition::bpBelowLeft || p == TBalloonPosition::bpBelowRight;
}

TBalloonPosition make(bool isBelow, bool isFromLeft)
{
    if (isBelow)
        return isFromLeft ? TBalloonPosition::bpBelowRight : TBalloonPosition::bpBelowLeft;
    return isFromLeft ? TBalloonPosition::bpAboveRight : TBalloonPosition::bpAboveLeft;
}

QPoint placeAt(TBalloonPosition p, QPoint c, QSize s)
{
    switch (p) {
    case TBalloonPosition::bpAboveLeft:
        return {c.x() - s.width(), c.y() - s.height()};
    case TBalloonPosition::bpAboveRight:
        return {c.x(), c.y() - s.height()};
    case TBalloonPosition::bpBelowLeft:
        return {c.x() - s.width(), c.y()};
    case TBalloonPosition::bpBelowRight:
        break;
    }
    return {c.x() + 1, c.y() + 1};
}

} // namespace

TBalloonWindow::TBalloonWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
}

TBalloonWindow::~TBalloonWindow()
{
    removeHook();
}

BalloonLayout TBalloonWindow::Layout(
    const QString &text, const QFontMetrics &fm, const TBalloonBase &s, QPoint cursor, QRect screen)
{
    const int sd = s.ShadowDepth();
    const int screenRight = screen.x() + screen.width();
    const int maxWidth = s.MaxWidth() >= 0 ? s.MaxWidth() : screen.width() / -s.MaxWidth();
    // No wider than the roomier side of the cursor, so that one of the two sides can hold the
    // wrapped text. At x 100 on a screen 1920 wide, MaxWidth -4 gives 480, well below the 1820 on
    // the right.
    const int usable = qMin(maxWidth, qMax(cursor.x() - screen.x(), screenRight - cursor.x()));
    // At least 1, as a small MaxWidth would make the wrap width zero or negative. With shadow 8,
    // 480 leaves 480 - 41 = 439.
    const int wrap = qMax(1, usable - (sd + ExtraWidth));
    const QRect t = fm.boundingRect(QRect(0, 0, wrap, 100000), Qt::TextWordWrap, text);
    const QSize size(qMax(MinWidth, t.width() + sd + ExtraWidth), t.height() + sd + ExtraHeight);

    // Place against the cursor; a side that leaves the screen turns to the other one.
    TBalloonPosition pos = s.Position();
    QPoint at = placeAt(pos, cursor, size);
    bool isBelow = below(pos), isFromLeft = fromLeft(pos);
    // Both axes are judged from the first placing and turned at most once; the result is not
    // checked again. A window 62 high above right of y 30 would start at -32, so it turns to below
    // right, at y 31.
    if (at.y() + size.height() > screen.y() + screen.height())
        isBelow = false;
    else if (at.y() < screen.y())
        isBelow = true;
    if (at.x() + size.width() > screenRight)
        isFromLeft = false;
    else if (at.x() < screen.x())
        isFromLeft = true;
    if (make(isBelow, isFromLeft) != pos) {
        pos = make(isBelow, isFromLeft);
        at = placeAt(pos, cursor, size);
    }

    BalloonLayout l;
    l.window = QRect(at, size);
    l.position = pos;
    const int W = size.width(), H = size.height();
    // Delphi-style rectangle (right and bottom exclusive) converted to QRect.
    QRect body(QPoint(0, 0), QPoint(W - sd - TailSide - 1, H - sd - TailBelow - 1));
    if (isFromLeft)
        body.translate(TailSide, 0);
    if (isBelow)
        body.translate(0, TailBelow);
    l.body = body;
    l.textRect = body.adjusted(9, 9, -9, -9);

    const QPoint tip(isFromLeft ? 0 : W - sd, isBelow ? 0 : H - sd);
    // Lies 19 pixels inside the body's edge, so tail and body overlap and united() gives one
    // outline with no line between them.
    const int baseY = isBelow ? body.top() + 19 : body.bottom() + 1 - 20;
    const int dir = isFromLeft ? 1 : -1;
    l.tail << tip << QPoint(tip.x() + dir * 21, baseY) << QPoint(tip.x() + dir * 41, baseY);

    QPainterPath bodyPath;
    if (s.Shape() == TBalloonShape::bsRoundRect)
        bodyPath.addRoundedRect(QRectF(body), CornerRound / 2.0, CornerRound / 2.0);
    else
        bodyPath.addRect(QRectF(body));
    QPainterPath tailPath;
    tailPath.addPolygon(QPolygonF(l.tail));
    tailPath.closeSubpath();
    l.outline = bodyPath.united(tailPath);
    return l;
}

// Only hsCustom uses the component's own font and colours; the other two styles differ from each
// other in font and text colour.
BalloonLook TBalloonWindow::Look(const TBalloonBase &s)
{
    switch (s.Style()) {
    case THintStyle::hsCustom:
        return {s.Font(), s.FontColor(), s.Color(), s.BorderColor()};
    case THintStyle::hsSystem:
        return {
            SystemStatusFont(), SysColor::infoText(), SysColor::infoBk(), SysColor::windowFrame()};
    case THintStyle::hsDefault:
        break;
    }
    return {DefaultHintFont(), SysColor::windowText(), SysColor::infoBk(), SysColor::windowFrame()};
}

void TBalloonWindow::showBalloon(QPoint cursor, const QString &text, const TBalloonBase &s)
{
    // A balloon shown again while still up gets no hideEvent, so a filter left from its last
    // showing must go here.
    removeHook();
    m_text = text;
    m_look = Look(s);
    m_shadowDepth = s.ShadowDepth();
    m_shadowStyle = s.ShadowStyle();
    m_behavior = s.Behavior();
    setFont(m_look.font);
    QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Measures with the font that paintEvent draws with; another font would wrap the text
    // differently from textRect.
    m_layout = Layout(text, QFontMetrics(m_look.font), s, cursor, area);
    setGeometry(m_layout.window);

    if (m_behavior.testFlag(TBalloonBehavior::bbUseRegions)) {
        // The window takes the balloon's shape with its shadow.
        QPainterPath shape
            = m_layout.outline.united(m_layout.outline.translated(m_shadowDepth, m_shadowDepth));
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
        m_background = QPixmap();
    } else {
        clearMask();
        // What the screen shows under the window is its background.
        m_background = screen ? screen->grabWindow(0, m_layout.window.x(), m_layout.window.y(),
                           m_layout.window.width(), m_layout.window.height())
                              : QPixmap();
        m_mouseMoves = 0;
        qApp->installEventFilter(this);
        m_hooked = true;
    }
    show();
    raise();
    // show() does nothing on a visible window, so new text needs its own repaint.
    update();
}

void TBalloonWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // WA_OpaquePaintEvent means nothing is erased beforehand, so the whole window is covered here
    // first. A grab whose size differs from the window's is not used.
    if (!m_background.isNull() && m_background.size() == size())
        p.drawPixmap(0, 0, m_background);
    else
        p.fillRect(rect(), palette().color(QPalette::Window));

    if (m_shadowDepth > 0) {
        const QPainterPath shadow = m_layout.outline.translated(m_shadowDepth, m_shadowDepth);
        if (m_shadowStyle == TBalloonShadowStyle::ssSolid) {
            p.fillPath(shadow, Qt::black);
        } else {
            // Every other pixel darkened, as a checkerboard.
            p.fillPath(shadow.united(m_layout.outline), QBrush(Qt::black, Qt::Dense4Pattern));
        }
    }
    p.fillPath(m_layout.outline, m_look.fill);
    p.setPen(QPen(m_look.border, 1));
    p.drawPath(m_layout.outline);
    p.setPen(m_look.textColor);
    p.setFont(m_look.font);
    p.drawText(m_layout.textRect, Qt::TextWordWrap, m_text);
}

void TBalloonWindow::hideEvent(QHideEvent *)
{
    removeHook();
}

void TBalloonWindow::removeHook()
{
    if (m_hooked) {
        qApp->removeEventFilter(this);
        m_hooked = false;
    }
}

bool TBalloonWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the program while a rectangular balloon is shown over a stale background.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        hide();
        break;
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove: {
        // One move reaches several receivers: count it once.
        const quint64 stamp = static_cast<QMouseEvent *>(event)->timestamp();
        // A count of 0 takes the first move whatever its stamp. Stamps 500, 500, 516 bring the
        // count to 1, 1, 2, and the third event hides the balloon.
        if (m_mouseMoves == 0 || stamp != m_lastMoveStamp) {
            m_lastMoveStamp = stamp;
            if (++m_mouseMoves >= 2)
                hide();
        }
        break;
    }
    case QEvent::Paint:
        if (m_behavior.testFlag(TBalloonBehavior::bbHideOnPaint) && watched != this
            && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isVisible() && w->window() != this) {
                const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
                // Hiding is put off to the event loop, so it does not happen in the middle of
                // another widget's paint event.
                if (r.intersects(geometry()))
                    QTimer::singleShot(0, this, &QWidget::hide);
            }
        }
        break;
    default:
        break;
    }
    // Never swallows an event: the click that hides the balloon still reaches its target.
    return false;
}

void TBalloonHintWindow::ActivateHint(QPoint cursor, const QString &text)
{
    const TBalloonHint *settings = TBalloonHint::current();
    if (!settings || !settings->Active())
        return;
    if (settings->Behavior().testFlag(TBalloonBehavior::bbNoShowMouseDown)
        && (QGuiApplication::mouseButtons()
            & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
        // Also takes down a balloon that is already up.
        hide();
        return;
    }
    showBalloon(cursor, text, *settings);
}
