#include "PixelScan.h"
#include "TAnalogClock.h"

#include <gtest/gtest.h>

namespace {

QImage grabImage(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A point along the hand at dial position p, `part` of the way out.
QPoint along(const TAnalogClock::Face &f, int length, int position, double part)
{
    const QPoint end = TAnalogClock::HandEnd(f.centre, length, position);
    return f.centre + (end - f.centre) * part;
}

} // namespace

TEST(TAnalogClock, FaceAndHandGeometry)
{
    const TAnalogClock::Face f = TAnalogClock::FaceGeometry(QSize(100, 100));
    EXPECT_EQ(f.square, QRect(1, 1, 97, 97));
    EXPECT_EQ(f.centre, QPoint(49, 49));
    EXPECT_EQ(f.radius, 48);
    const TAnalogClock::Face g = TAnalogClock::FaceGeometry(QSize(160, 90));
    EXPECT_EQ(g.square, QRect(36, 1, 87, 87));
    EXPECT_EQ(g.radius, 43);

    const QPoint c(50, 50);
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 0), QPoint(50, 10)); // up
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 15), QPoint(90, 50)); // right
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 30), QPoint(50, 90)); // down
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 45), QPoint(10, 50)); // left
    // 40 * cos(6 deg) = 39.78, 40 * sin(6 deg) = 4.18 from the top.
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 1), QPoint(54, 10));

    EXPECT_EQ(TAnalogClock::HourPosition(QTime(14, 30)), 12);
    EXPECT_EQ(TAnalogClock::HourPosition(QTime(0, 11)), 0);
    EXPECT_EQ(TAnalogClock::HourPosition(QTime(23, 59)), 59);
    EXPECT_EQ(TAnalogClock::HourPosition(QTime(12, 0)), 60); // 12 is not above 12: up all the same
    EXPECT_EQ(TAnalogClock::HandEnd(c, 40, 60), TAnalogClock::HandEnd(c, 40, 0));

    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
    EXPECT_EQ(RoundEven(-2.5), -2);
}

TEST(TAnalogClock, DefaultsAndTimer)
{
    TAnalogClock clock;
    EXPECT_EQ(clock.size(), QSize(100, 100));
    EXPECT_EQ(clock.Shape(), TAnalogClockShape::csCircle);
    EXPECT_EQ(clock.Face3D(), TFace3D::lsRaised);
    EXPECT_TRUE(clock.ShowSeconds());
    EXPECT_EQ(clock.HourWidth(), 3);
    EXPECT_EQ(clock.MinWidth(), 3);
    EXPECT_EQ(clock.Interval(), 100);
    int ticks = 0;
    QObject::connect(&clock, &TAnalogClock::OnTimer, [&] { ++ticks; });
    clock.tick();
    EXPECT_EQ(ticks, 1);
}

TEST(TAnalogClock, HandsAtHalfPastTwoAndTheSecondsHand)
{
    QTime now(14, 30, 0);
    TAnalogClock clock;
    clock.resize(120, 120);
    clock.setTimeSource([&] { return now; });
    clock.setFaceColor(QColor(200, 200, 200));
    clock.setBackColor(QColor(10, 20, 30));
    clock.setSecHandColor(Qt::red);
    const TAnalogClock::Face f = TAnalogClock::FaceGeometry(clock.size());
    const QRgb hi = SysColor::btnHighlight().rgb(), face = qRgb(200, 200, 200);

    QImage img = grabImage(clock);
    EXPECT_EQ(img.pixel(0, 0), qRgb(10, 20, 30)); // BackColor outside the face
    const int minute = RoundEven(0.88 * f.radius), hour = RoundEven(0.6 * f.radius);
    // Minute hand straight down, hour hand at position 12; nothing at 9 o'clock.
    EXPECT_EQ(img.pixel(along(f, minute, 30, 0.7)), hi);
    EXPECT_EQ(img.pixel(along(f, hour, 12, 0.7)), hi);
    EXPECT_EQ(img.pixel(along(f, minute, 45, 0.5)), face);
    // A twelve o'clock tick: a line from the outer to the inner radius, in 3D.
    EXPECT_EQ(img.pixel(f.centre.x(), f.centre.y() - f.radius + 2), hi);
    EXPECT_EQ(img.pixel(along(f, minute, 0, 0.6)), qRgb(255, 0, 0)); // seconds hand up
    const int fullPaints = clock.fullPaints();

    // Seconds hand at second 20, drawn over the face in SecHandColor.
    now = QTime(14, 30, 20);
    clock.tick();
    img = grabImage(clock);
    const QPoint at20 = along(f, minute, 20, 0.6), at21 = along(f, minute, 21, 0.6);
    EXPECT_EQ(img.pixel(at20), qRgb(255, 0, 0));
    now = QTime(14, 30, 21);
    clock.tick();
    img = grabImage(clock);
    EXPECT_EQ(img.pixel(at20), face); // the old hand is gone
    EXPECT_EQ(img.pixel(at21), qRgb(255, 0, 0));
    EXPECT_EQ(clock.fullPaints(), fullPaints); // only the seconds hand moved

    // At the next full minute the whole clock is repainted.
    now = QTime(14, 31, 0);
    clock.tick();
    img = grabImage(clock);
    EXPECT_EQ(clock.fullPaints(), fullPaints + 1);
    EXPECT_EQ(img.pixel(along(f, minute, 31, 0.7)), hi);

    clock.setShowSeconds(false);
    now = QTime(14, 31, 30);
    clock.tick();
    img = grabImage(clock);
    EXPECT_EQ(CountOf(img, qRgb(255, 0, 0)), 0);
}

TEST(TAnalogClock, SquareFaceWithFlatTicks)
{
    TAnalogClock clock;
    clock.setTimeSource([] { return QTime(3, 0, 0); });
    clock.setShowSeconds(false);
    clock.setShape(TAnalogClockShape::csSquare);
    clock.setFace3D(TFace3D::None);
    clock.setFaceColor(QColor(200, 200, 200));
    clock.setOutlineColor(Qt::black);
    clock.setTickColor(Qt::blue);
    const QImage img = grabImage(clock);
    const TAnalogClock::Face f = TAnalogClock::FaceGeometry(clock.size());
    EXPECT_EQ(img.pixel(f.square.topLeft()), qRgb(0, 0, 0)); // a square's corner
    EXPECT_EQ(img.pixel(f.square.left() + 3, f.square.top() + 3), qRgb(200, 200, 200));
    // Twelve 5-minute lines and 48 dots, all in TickColor.
    EXPECT_EQ(img.pixel(f.centre.x(), f.centre.y() - f.radius + 2), qRgb(0, 0, 255));
    EXPECT_GT(CountOf(img, qRgb(0, 0, 255)), 12 * 4 + 48 - 1);
}
