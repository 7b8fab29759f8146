/*
 * Paints a sheet of paper travelling from one folder to another, over and over. A timer advances
 * the frame number and paintEvent() derives the whole picture from it, so stop() leaves the sheet
 * where it is and play() carries on from there.
 */
#include "WaitingAnimation.h"

#include <QPainter>
#include <QPainterPath>

WaitingAnimation::WaitingAnimation(QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % Frames;
        // Only asks for a repaint; the picture moves while the event loop runs.
        update();
    });
}

void WaitingAnimation::play()
{
    m_timer.start();
}

void WaitingAnimation::stop()
{
    m_timer.stop();
}

void WaitingAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const int folderW = 40;
    const int folderH = 28;
    const int y = h - folderH - 6;
    const int left = width() / 2 - 110;
    const int right = width() / 2 + 70;
    auto folder = [&](int x) {
        QPainterPath path;
        path.moveTo(x, y + 6);
        path.lineTo(x + 14, y + 6);
        path.lineTo(x + 18, y);
        path.lineTo(x + folderW, y);
        path.lineTo(x + folderW, y + folderH);
        path.lineTo(x, y + folderH);
        path.closeSubpath();
        p.setPen(QColor(0x80, 0x60, 0x00));
        p.setBrush(QColor(0xF0, 0xD0, 0x60));
        p.drawPath(path);
    };
    folder(left);
    folder(right);
    // The sheet follows an arc from the left folder to the right one.
    const double t = double(m_frame) / (Frames - 1);
    const int x = left + 10 + int(t * (right - left));
    // A parabola: 0 at both ends and its full height, y - 4, at t = 0.5. In a widget 60 high, y is
    // 26, so the peak is 22 and the sheet's top just touches 0.
    const int arc = int(4.0 * t * (1.0 - t) * (y - 4));
    const QRect sheet(x, y - arc - 4, 18, 22);
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    for (int i = 1; i <= 3; ++i)
        p.drawLine(sheet.left() + 3, sheet.top() + 5 * i, sheet.right() - 3, sheet.top() + 5 * i);
}
