/*
 * Paints rows of text with a small state image to the left of each. setLines fills two lists of
 * equal length, setImage then changes single rows, and both ask for a repaint, which draws from
 * the lists. lineHeight serves sizeHint as well as paintEvent, so the size asked for matches what
 * is drawn.
 */
#include "TInstallLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Margin = 8;
constexpr int ImageSize = 14;
} // namespace

TInstallLabel::TInstallLabel(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TInstallLabel::setLines(const QStringList &lines)
{
    m_lines = lines;
    // Keeps m_images as long as m_lines: paintEvent indexes both with the same i.
    m_images = QList<Image>(lines.size(), Image::Pending);
    updateGeometry();
    update();
}

void TInstallLabel::setImage(int line, Image image)
{
    // A line outside the list is ignored here, and image() answers None for it.
    if (line < 0 || line >= m_images.size())
        return;
    m_images[line] = image;
    update();
}

TInstallLabel::Image TInstallLabel::image(int line) const
{
    return line >= 0 && line < m_images.size() ? m_images.at(line) : Image::None;
}

int TInstallLabel::lineHeight() const
{
    // The row fits the taller of font and image, plus 6 pixels: a font height of 17 gives 23, one
    // of 10 gives 14 + 6 = 20.
    return qMax(fontMetrics().height(), ImageSize) + 6;
}

QSize TInstallLabel::sizeHint() const
{
    int width = 0;
    for (const QString &line : m_lines)
        width = qMax(width, fontMetrics().horizontalAdvance(line));
    // Three margins: left of the image, between image and text, right of the text. A widest line
    // of 100 asks for 100 + 14 + 24 = 138.
    return {width + ImageSize + 3 * Margin, int(m_lines.size()) * lineHeight() + 2 * Margin};
}

void TInstallLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = lineHeight();
    for (int i = 0; i < m_lines.size(); ++i) {
        const int top = Margin + i * h;
        const QRectF box(Margin, top + (h - ImageSize) / 2.0, ImageSize, ImageSize);
        switch (m_images.at(i)) {
        case Image::None:
            break;
        case Image::Pending:
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(QPalette::Mid));
            p.drawEllipse(box.center(), 3.0, 3.0);
            break;
        case Image::Running: {
            QPainterPath arrow;
            arrow.moveTo(box.left() + 2, box.top() + 1);
            arrow.lineTo(box.right() - 1, box.center().y());
            arrow.lineTo(box.left() + 2, box.bottom() - 1);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1f, 0x5f, 0xbf));
            p.drawPath(arrow);
            break;
        }
        case Image::Done:
            p.setPen(QPen(QColor(0x2e, 0x8b, 0x3a), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QList<QPointF> {{box.left() + 2, box.center().y()},
                {box.left() + 6, box.bottom() - 2}, {box.right() - 1, box.top() + 2}});
            break;
        }
        // Set for each row, because Pending and Running leave NoPen behind and Done a green pen.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(Margin * 2 + ImageSize, top, width() - Margin * 3 - ImageSize, h),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_lines.at(i));
    }
}
