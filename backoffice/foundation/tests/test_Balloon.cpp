/*
 * Checks the balloon hints at three levels: the settings and their limits, the pure geometry, and
 * the windows on screen. The geometry tests call TBalloonWindow::Layout with a fixed screen, font
 * and cursor, so their numbers do not depend on the display. The painting test reads single pixels
 * of a grabbed window. The last tests send events by hand to widgets that know nothing of the
 * balloons and look at whether the hint window is visible.
 */
#include "TBalloonWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <gtest/gtest.h>

namespace {

// Passed to Layout in place of the real screen. The edge tests below rely on its width of 1024.
const QRect Screen(0, 0, 1024, 768);

QFontMetrics metrics()
{
    // The size is set in pixels, so the metrics do not follow the screen's resolution.
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    return QFontMetrics(f);
}

BalloonLayout layoutAt(TBalloonBase &s, QPoint cursor, const QString &text = "Suggerimento")
{
    return TBalloonWindow::Layout(text, metrics(), s, cursor, Screen);
}

} // namespace

TEST(TBalloonBase, Defaults)
{
    TBalloonBase s;
    EXPECT_EQ(s.BorderColor(), QColor(Qt::black));
    EXPECT_EQ(s.MaxWidth(), -4);
    EXPECT_EQ(s.Behavior(),
        TBalloonBehavior::bbNoShowMouseDown | TBalloonBehavior::bbUseRegions
            | TBalloonBehavior::bbHideOnPaint);
    EXPECT_EQ(s.Position(), TBalloonPosition::bpAboveRight);
    EXPECT_EQ(s.ShadowDepth(), 8);
    EXPECT_EQ(s.ShadowStyle(), TBalloonShadowStyle::ssShaded);
    EXPECT_EQ(s.Shape(), TBalloonShape::bsRoundRect);
    EXPECT_EQ(s.Style(), THintStyle::hsDefault);
    // The setter caps the depth: 40 is kept as 16.
    s.setShadowDepth(40);
    EXPECT_EQ(s.ShadowDepth(), 16);
}

TEST(TBalloonWindow, SizeFromTheWrappedText)
{
    TBalloonBase s;
    const QString text = "Suggerimento";
    // 215 is the widest text line allowed: a quarter of the screen, 1024 / 4 = 256, less the
    // shadow of 8 and the 33 pixels of tail and margins.
    const QRect t = metrics().boundingRect(QRect(0, 0, 215, 100000), Qt::TextWordWrap, text);
    BalloonLayout l = layoutAt(s, {500, 400}, text);
    EXPECT_EQ(l.window.size(), QSize(t.width() + 8 + 33, t.height() + 8 + 38));

    EXPECT_EQ(layoutAt(s, {500, 400}, "a").window.width(), 59); // at least 59 wide

    // A long text wraps into a quarter of the screen less the shadow and margins.
    const QString longText = QString("parola ").repeated(60);
    l = layoutAt(s, {500, 400}, longText);
    EXPECT_LE(l.window.width(), 1024 / 4);
    EXPECT_GT(l.window.height(), 3 * metrics().height());
    s.setMaxWidth(150);
    EXPECT_LE(layoutAt(s, {500, 400}, longText).window.width(), 150);
    // MaxWidth is capped at the screen width.
    s.setMaxWidth(5000);
    // This cap comes from the real primary screen, not from the constant Screen that Layout is
    // given.
    EXPECT_EQ(s.MaxWidth(), QGuiApplication::primaryScreen()->geometry().width());
}

TEST(TBalloonWindow, PlacedAgainstTheCursor)
{
    TBalloonBase s;
    const QPoint c(500, 400);
    for (const auto pos : {TBalloonPosition::bpAboveLeft, TBalloonPosition::bpAboveRight,
             TBalloonPosition::bpBelowLeft, TBalloonPosition::bpBelowRight}) {
        s.setPosition(pos);
        const BalloonLayout l = layoutAt(s, c);
        EXPECT_EQ(l.position, pos);
        const QRect w = l.window;
        // x + width and y + height lie one past the last pixel, so the balloon ends just before
        // the cursor on those sides. Below-right is the only case moved by one pixel, to start at
        // (501, 401).
        switch (pos) {
        case TBalloonPosition::bpAboveLeft:
            EXPECT_EQ(QPoint(w.x() + w.width(), w.y() + w.height()), c);
            break;
        case TBalloonPosition::bpAboveRight:
            EXPECT_EQ(QPoint(w.x(), w.y() + w.height()), c);
            break;
        case TBalloonPosition::bpBelowLeft:
            EXPECT_EQ(QPoint(w.x() + w.width(), w.y()), c);
            break;
        case TBalloonPosition::bpBelowRight:
            EXPECT_EQ(w.topLeft(), c + QPoint(1, 1));
            break;
        }
    }
}

TEST(TBalloonWindow, TurnsAwayFromTheScreenEdges)
{
    TBalloonBase s;
    // Within 50 pixels of the right edge, above-right opens to the left.
    BalloonLayout l = layoutAt(s, {990, 400});
    // 1024 - 990 leaves 34 pixels, fewer than the 50 needed; only the horizontal side changes, and
    // the cursor stays at the balloon's corner.
    EXPECT_EQ(l.position, TBalloonPosition::bpAboveLeft);
    EXPECT_EQ(l.window.x() + l.window.width(), 990);
    EXPECT_LE(l.window.x() + l.window.width(), 1024);
    // Near the top it goes below; near the left edge to the right.
    l = layoutAt(s, {990, 10});
    EXPECT_EQ(l.position, TBalloonPosition::bpBelowLeft);
    EXPECT_GE(l.window.y(), 10);
    s.setPosition(TBalloonPosition::bpBelowLeft);
    l = layoutAt(s, {5, 760});
    // At (5, 760) both sides are too close, so below-left turns into its opposite corner.
    EXPECT_EQ(l.position, TBalloonPosition::bpAboveRight);
    EXPECT_TRUE(Screen.contains(l.window));
}

TEST(TBalloonWindow, BodyAndTail)
{
    TBalloonBase s;
    s.setPosition(TBalloonPosition::bpAboveLeft);
    BalloonLayout l = layoutAt(s, {500, 400});
    const int W = l.window.width(), H = l.window.height();
    // The window is the body plus 8 pixels of shadow and a strip for the tail, 15 wide and 19
    // high. Taking off the 9-pixel text margins as well gives back the measured text width: 8 + 33
    // - 8 - 15 - 18 = 0.
    EXPECT_EQ(l.body, QRect(0, 0, W - 8 - 15, H - 8 - 19));
    // The tip is the corner at the cursor, inside the shadow. The other two points lie 21 and 41
    // pixels back from it along x, and the first of them falls within the body, which joins the
    // two shapes.
    EXPECT_EQ(l.tail.at(0), QPoint(W - 8, H - 8));
    EXPECT_EQ(l.tail.at(1).x(), W - 8 - 21);
    EXPECT_EQ(l.tail.at(2).x(), W - 8 - 41);
    EXPECT_TRUE(l.body.contains(l.tail.at(1)));
    EXPECT_EQ(l.textRect, l.body.adjusted(9, 9, -9, -9));
    // This point is at W - 11, while the body ends before W - 23, so it is found only if the
    // outline includes the tail.
    EXPECT_TRUE(l.outline.contains(QPointF(W - 8 - 3, H - 8 - 3))); // inside the tail

    s.setPosition(TBalloonPosition::bpBelowRight);
    l = layoutAt(s, {500, 400});
    // On the opposite side the tail strip comes first, so the body is moved by (15, 19) and the
    // tip sits at the window's origin.
    EXPECT_EQ(l.body, QRect(15, 19, l.window.width() - 8 - 15, l.window.height() - 8 - 19));
    EXPECT_EQ(l.tail.at(0), QPoint(0, 0));
    EXPECT_EQ(l.tail.at(2).x(), 41);
}

TEST(TBalloonWindow, PaintsShadowFillBorderAndText)
{
    TBalloonBase s;
    s.setStyle(THintStyle::hsCustom);
    s.setColor(QColor(255, 255, 200));
    s.setBorderColor(Qt::red);
    s.setShadowStyle(TBalloonShadowStyle::ssSolid);
    s.setShape(TBalloonShape::bsRectangle);
    // setBehavior replaces the whole set, so bbHideOnPaint from the defaults is off while the
    // window is grabbed.
    s.setBehavior(TBalloonBehavior::bbUseRegions);
    TBalloonWindow w;
    w.showBalloon({500, 400}, "Testo", s);
    const BalloonLayout &l = w.layout();
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint mid = l.body.center();
    EXPECT_EQ(img.pixel(l.body.left(), mid.y()), qRgb(255, 0, 0)); // border
    EXPECT_EQ(img.pixel(l.body.left() + 3, mid.y()), qRgb(255, 255, 200)); // fill
    // Four pixels past the body is still within the default shadow depth of 8.
    EXPECT_EQ(img.pixel(l.body.right() + 4, mid.y()), qRgb(0, 0, 0)); // shadow
    // The letters may be smoothed, so any clearly dark pixel counts instead of an exact colour.
    // The fill has a grey value of 246, far above the limit of 100.
    bool text = false;
    for (int x = l.textRect.left(); x <= l.textRect.right() && !text; ++x)
        for (int y = l.textRect.top(); y <= l.textRect.bottom() && !text; ++y)
            text = qGray(img.pixel(x, y)) < 100;
    EXPECT_TRUE(text);
    EXPECT_EQ(TBalloonWindow::Look(s).fill, QColor(255, 255, 200));
    s.setStyle(THintStyle::hsDefault);
    EXPECT_EQ(TBalloonWindow::Look(s).font, DefaultHintFont());
}

TEST(TBalloonHint, ReplacesTheApplicationsHints)
{
    QWidget target;
    target.setToolTip("Apre la tabella");
    target.resize(50, 50);
    {
        // The inner block ends the hint's life before the last check, which expects current() to
        // be cleared by its destruction.
        TBalloonHint hint;
        EXPECT_TRUE(hint.Active());
        EXPECT_EQ(TBalloonHint::current(), &hint);
        // Sent directly, the event needs neither a real mouse nor the tooltip delay.
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), QPoint(400, 300));
        QApplication::sendEvent(&target, &e);
        ASSERT_NE(hint.hintWindow(), nullptr);
        EXPECT_TRUE(hint.hintWindow()->isVisible());
        EXPECT_EQ(hint.hintWindow()->text(), "Apre la tabella");
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&target, &leave);
        EXPECT_FALSE(hint.hintWindow()->isVisible()); // gone when the mouse leaves

        // The hint window exists from the first event, so an inactive hint must leave it hidden,
        // not merely uncreated.
        hint.setActive(false);
        QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), QPoint(400, 300));
        QApplication::sendEvent(&target, &again);
        EXPECT_FALSE(hint.hintWindow()->isVisible());
    }
    EXPECT_EQ(TBalloonHint::current(), nullptr);
}

TEST(TBalloonHint, MouseClickHidesARectangularBalloon)
{
    TBalloonHint hint;
    // With bbUseRegions dropped from the set the balloon is a plain rectangle.
    hint.setBehavior(TBalloonBehavior::bbHideOnPaint);
    TBalloonHintWindow w;
    w.ActivateHint({400, 300}, "Testo");
    ASSERT_TRUE(w.isVisible());
    // The press goes to an unrelated widget that is never shown: a click elsewhere in the
    // application has to hide the balloon too.
    QWidget other;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&other, &press);
    EXPECT_FALSE(w.isVisible());
}
