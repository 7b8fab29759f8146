/*
 * Paints an analogue clock from a cached image that holds the face, the ticks and the hour and
 * minute hands; the seconds hand is added to a copy at each paint. A timer calls tick(), which
 * compares the time source with the second last drawn and asks for a repaint when needed. Setters
 * and second 0 mark the image as out of date, and paintEvent rebuilds it through renderFace().
 * m_drawnSecond holds the second to show, or -1 while the seconds hand is hidden.
 */
#include "TAnalogClock.h"

#include "SystemClock.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

TAnalogClock::TAnalogClock(QWidget *parent)
    : QWidget(parent)
    , m_faceColor(SysColor::btnFace())
    , m_backColor(SysColor::btnFace())
    , m_outlineColor(SysColor::btnFace())
    , m_tickColor(SysColor::btnHighlight())
    , m_handsColor(SysColor::activeCaption())
    , m_secHandColor(SysColor::windowFrame())
    , m_timeSource([] { return SystemClock::currentTime(); })
{
    // Every paint covers the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
    m_timer.setInterval(m_interval);
    connect(&m_timer, &QTimer::timeout, this, &TAnalogClock::tick);
    m_timer.start();
}

// The arguments are a type and an assignable member: they cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define CLOCK_SETTER(name, member, type)                                                           \
    void TAnalogClock::set##name(type v)                                                           \
    {                                                                                              \
        if (v != member) {                                                                         \
            member = v;                                                                            \
            repaintAll();                                                                          \
        }                                                                                          \
    }
// NOLINTEND(bugprone-macro-parentheses)

CLOCK_SETTER(Shape, m_shape, TAnalogClockShape)
CLOCK_SETTER(Face3D, m_face3D, TFace3D)
CLOCK_SETTER(FaceColor, m_faceColor, const QColor &)
CLOCK_SETTER(BackColor, m_backColor, const QColor &)
CLOCK_SETTER(OutlineColor, m_outlineColor, const QColor &)
CLOCK_SETTER(TickColor, m_tickColor, const QColor &)
CLOCK_SETTER(HandsColor, m_handsColor, const QColor &)
CLOCK_SETTER(SecHandColor, m_secHandColor, const QColor &)
CLOCK_SETTER(ShowSeconds, m_showSeconds, bool)
CLOCK_SETTER(HourWidth, m_hourWidth, int)
CLOCK_SETTER(MinWidth, m_minWidth, int)
#undef CLOCK_SETTER

void TAnalogClock::setInterval(quint16 ms)
{
    // The 16-bit argument limits the period to 65535 ms. The look does not depend on it, so the
    // cached face stays valid.
    m_interval = ms;
    m_timer.setInterval(ms);
}

void TAnalogClock::setTimeSource(std::function<QTime()> source)
{
    m_timeSource = std::move(source);
    // The hour and minute hands are part of the cached image, so a new source needs a full redraw.
    repaintAll();
}

// The square takes the shorter side less 3 pixels and is centred. For 100 x 100 that gives side
// 97, origin (1, 1), centre (49, 49) and radius 48.
TAnalogClock::Face TAnalogClock::FaceGeometry(QSize size)
{
    const int side = qMin(size.width(), size.height()) - 3;
    const QPoint origin((size.width() - side) / 2, (size.height() - side) / 2);
    return {QRect(origin, QSize(side, side)), origin + QPoint(side / 2, side / 2), side / 2};
}

// Position counts sixtieths of a turn clockwise from 12 o'clock, while the angle starts at 3
// o'clock and grows clockwise because y points down. Position 0 becomes 45, which is 270 degrees
// and points up; position 20 becomes 5, 30 degrees below the horizontal.
QPoint TAnalogClock::HandEnd(QPoint centre, int length, int position)
{
    const int q = position <= 15 ? position + 45 : position - 15;
    const double a = q * M_PI / 30.0;
    return centre + QPoint(RoundEven(length * std::cos(a)), RoundEven(length * std::sin(a)));
}

// The hour hand moves one step every 12 minutes: 14:30 gives 5 * 2 + 2 = 12. At 12:59 the result
// is 64, which HandEnd turns into the same direction as 4.
int TAnalogClock::HourPosition(QTime t)
{
    const int h = t.hour() > 12 ? t.hour() - 12 : t.hour();
    return 5 * h + t.minute() / 12;
}

// Only marks the image and schedules a paint, so several setters in a row cost one rebuild.
void TAnalogClock::repaintAll()
{
    m_faceValid = false;
    update();
}

void TAnalogClock::tick()
{
    const QTime t = m_timeSource();
    if (t.second() != m_drawnSecond) {
        if (t.second() == 0) {
            repaintAll(); // moves the minute and hour hands
        } else if (m_showSeconds) {
            // Only the seconds hand changes: the face image stays.
            m_drawnSecond = t.second();
            update();
        }
    }
    // Sent at every timeout, whether or not something was repainted.
    emit OnTimer();
}

// Reads the time once, so both hands and the remembered second belong to the same moment.
void TAnalogClock::renderFace()
{
    const QTime now = m_timeSource();
    m_face = QImage(size(), QImage::Format_RGB32);
    m_face.fill(m_backColor);
    QPainter p(&m_face);
    const Face f = FaceGeometry(size());
    p.setBrush(m_faceColor);
    p.setPen(m_outlineColor);
    if (m_shape == TAnalogClockShape::csCircle)
        p.drawEllipse(f.square);
    else
        p.drawRect(f.square);
    p.setBrush(Qt::NoBrush);

    const int inner = RoundEven(0.9 * f.radius);
    auto drawTicks = [&](QPoint shift, const QColor &c) {
        p.setPen(c);
        // Sixty marks 6 degrees apart: every fifth is a line from the rim inwards to 0.9 of the
        // radius, the others a single point.
        for (int i = 0; i < 60; ++i) {
            const double a = i * M_PI / 30.0;
            const QPoint outer = f.centre + shift
                + QPoint(RoundEven(f.radius * std::cos(a)), RoundEven(f.radius * std::sin(a)));
            if (i % 5 == 0)
                p.drawLine(outer,
                    f.centre + shift
                        + QPoint(RoundEven(inner * std::cos(a)), RoundEven(inner * std::sin(a))));
            else
                p.drawPoint(outer);
        }
    };
    if (m_face3D == TFace3D::None) {
        drawTicks({0, 0}, m_tickColor);
    } else {
        const bool raised = m_face3D == TFace3D::lsRaised;
        // The copy shifted by one pixel goes first so that the unshifted one covers it. Light on
        // top of shadow looks raised, the reverse sunken. The tick colour counts only without the
        // 3D effect.
        drawTicks({1, 1}, raised ? SysColor::btnShadow() : SysColor::btnHighlight());
        drawTicks({0, 0}, raised ? SysColor::btnHighlight() : SysColor::btnShadow());
    }

    auto drawHand = [&](int width, int length, int position) {
        const QPoint end = HandEnd(f.centre, length, position);
        p.setPen(QPen(SysColor::btnShadow(), width));
        p.drawLine(f.centre + QPoint(1, 1), end + QPoint(1, 1));
        p.setPen(QPen(SysColor::btnHighlight(), width));
        p.drawLine(f.centre, end);
    };
    // With a radius of 48 the minute hand is 42 pixels long and the hour hand 29. The hour hand is
    // drawn last and lies on top where they cross.
    drawHand(m_minWidth, RoundEven(0.88 * f.radius), now.minute());
    drawHand(m_hourWidth, RoundEven(0.6 * f.radius), HourPosition(now));
    p.end();

    m_faceValid = true;
    // With the seconds hidden, -1 also makes paintEvent leave out the seconds hand.
    m_drawnSecond = m_showSeconds ? now.second() : -1;
    ++m_fullPaints;
}

void TAnalogClock::drawSeconds(QImage &img, int second) const
{
    // Exclusive-or pen: the hand's pixels are flipped by FaceColor xor SecHandColor, so
    // over the face it shows SecHandColor and drawing it twice restores the face.
    const Face f = FaceGeometry(size());
    // The line is drawn into a transparent mask first, and its non-transparent pixels then tell
    // which pixels of the image to flip.
    QImage mask(img.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(f.centre, HandEnd(f.centre, RoundEven(0.88 * f.radius), second));
    }
    // The alpha byte is masked out so that the flip changes colour only. A face of 0xC0C0C0 with a
    // black hand gives 0xC0C0C0, which turns face pixels to 0.
    const QRgb x = (m_faceColor.rgb() ^ m_secHandColor.rgb()) & 0xffffff;
    for (int y = 0; y < img.height(); ++y) {
        // Both images use 32 bits a pixel, which is what allows their lines to be read as QRgb.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const auto *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int xx = 0; xx < img.width(); ++xx)
            if (qAlpha(m[xx]) != 0)
                line[xx] ^= x;
    }
}

void TAnalogClock::paintEvent(QPaintEvent *)
{
    // A resize does not go through repaintAll(), so the size is compared here as well.
    if (!m_faceValid || m_face.size() != size())
        renderFace();
    // QImage shares its data until written to, so drawSeconds changes a copy and m_face stays
    // without a seconds hand.
    QImage shown = m_face;
    if (m_showSeconds && m_drawnSecond >= 0)
        drawSeconds(shown, m_drawnSecond);
    QPainter p(this);
    p.drawImage(0, 0, shown);
}

void TAnalogClock::changeEvent(QEvent *e)
{
    // A disabled clock stands still and sends no OnTimer until it is enabled again.
    if (e->type() == QEvent::EnabledChange) {
        if (isEnabled())
            m_timer.start();
        else
            m_timer.stop();
    }
    QWidget::changeEvent(e);
}
