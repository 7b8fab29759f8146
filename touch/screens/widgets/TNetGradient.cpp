/*
 * Paints a caption over a left-to-right colour blend; the setters store their value and call
 * update(), and paintEvent() reads it all at the next repaint.
 */
#include "TNetGradient.h"

#include <QLinearGradient>
#include <QPainter>

TNetGradient::TNetGradient(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_begin(QColor(0x00, 0x24, 0x6a))
    , m_end(QColor(0x3a, 0x8e, 0xe6))
{
    QFont f = font();
    f.setPointSize(15);
    f.setBold(true);
    setFont(f);
    setMinimumHeight(40);
    // The bar stretches in width but keeps the height given by sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TNetGradient::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TNetGradient::setColors(const QColor &begin, const QColor &end)
{
    m_begin = begin;
    m_end = end;
    update();
}

void TNetGradient::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize TNetGradient::sizeHint() const
{
    // Follows the font with 14 pixels to spare: a text height of 30 gives 44, one of 20 gives the
    // minimum of 40.
    return QSize(200, qMax(40, fontMetrics().height() + 14));
}

void TNetGradient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, m_begin);
    g.setColorAt(1, m_end);
    p.fillRect(rect(), g);
    p.setPen(m_textColor);
    p.setFont(font());
    // Keeps the text 12 pixels away from both ends of the bar.
    p.drawText(rect().adjusted(12, 0, -12, 0), m_alignment | Qt::TextSingleLine, m_caption);
}
