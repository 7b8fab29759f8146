#include "ReportPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <array>
#include <optional>

namespace {

QRectF toDots(const QRectF &mm, double dotsPerMm, const QPointF &origin)
{
    return QRectF(origin.x() + mm.left() * dotsPerMm, origin.y() + mm.top() * dotsPerMm,
        mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

QPen penOf(const ReportItem &item, double dotsPerMm)
{
    QPen pen(item.color);
    pen.setWidthF(qMax(0.0, item.penWidth) * dotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The painter's text font and colour as last set: a listing paints thousands of items in
// one or two fonts, and QPainter resolves the font anew at every setFont.
struct TextState {
    bool fontSet = false;
    ReportFont font;
    std::optional<QFontMetricsF> metrics;
    // The advance of each Latin-1 character in the font (-1: not measured yet): without
    // kerning or shaping a line's advance is the sum of its characters'.
    std::array<qreal, 256> advances;
    bool penSet = false;
    QColor color;

    qreal advance(const QString &text)
    {
        qreal sum = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return metrics->horizontalAdvance(text);
            qreal &a = advances[c.unicode()];
            if (a < 0)
                a = metrics->horizontalAdvance(c);
            sum += a;
        }
        return sum;
    }
};

// A text that lays out as one left-to-right line: no breaks, tabs or wrapping.
bool singleLine(const ReportItem &item)
{
    if (item.wordWrap || item.text.isRightToLeft())
        return false;
    for (const QChar c : item.text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// Where QPainter::drawText(rect, flags, text) puts the baseline of a single line: the
// line (ascent and descent) at the top, bottom or middle of the rectangle, its advance
// at the left, right or centre. Drawing it there skips the text layout, most of the
// cost of a listing's thousands of cells.
QPointF baselineOf(const QRectF &r, Qt::Alignment alignment, TextState &state, const QString &text)
{
    const QFontMetricsF &fm = *state.metrics;
    const qreal height = fm.ascent() + fm.descent();
    qreal y = 0;
    if (alignment & Qt::AlignBottom)
        y = r.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    qreal x = 0;
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const qreal advance = state.advance(text);
        x = alignment & Qt::AlignRight ? r.width() - advance : (r.width() - advance) / 2;
    }
    return QPointF(r.x() + x, r.y() + y + fm.ascent());
}

void paintText(QPainter &painter, const ReportItem &item, double dotsPerMm, const QPointF &origin,
    TextState &state)
{
    if (!state.fontSet || !(state.font == item.font)) {
        QFont font = item.font.toQFont();
        // A point is 25.4/72 mm on paper whatever the device's own idea of a point is.
        const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72;
        font.setPointSizeF(item.font.pointSize * 25.4 * dotsPerMm / qMax(1, deviceDpi));
        painter.setFont(font);
        state.font = item.font;
        state.fontSet = true;
        state.metrics.emplace(painter.font(), painter.device());
        state.advances.fill(-1);
    }
    if (!state.penSet || state.color != item.color) {
        painter.setPen(item.color);
        state.color = item.color;
        state.penSet = true;
    }
    const QRectF rect = toDots(item.rect, dotsPerMm, origin);
    if (item.text.isEmpty())
        return;
    if (singleLine(item)) {
        painter.drawText(baselineOf(rect, item.alignment, state, item.text), item.text);
        return;
    }
    int flags = int(item.alignment) | Qt::TextDontClip;
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect, flags, item.text);
}

void paintPicture(
    QPainter &painter, const ReportItem &item, double dotsPerMm, const QPointF &origin)
{
    if (item.picture.isNull())
        return;
    const QRectF box = toDots(item.rect, dotsPerMm, origin);
    QSizeF size = item.picture.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - size.width()) / 2,
        box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, item.picture);
}

} // namespace

void paintReportPage(
    QPainter &painter, const ReportPage &page, double dotsPerMm, const QPointF &origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextState text;
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Text:
            paintText(painter, item, dotsPerMm, origin, text);
            break;
        case ReportItem::Kind::Line:
            text.penSet = false;
            painter.setPen(penOf(item, dotsPerMm));
            painter.drawLine(toDots(item.rect, dotsPerMm, origin).topLeft(),
                toDots(item.rect, dotsPerMm, origin).bottomRight());
            break;
        case ReportItem::Kind::Box:
            text.penSet = false;
            painter.setPen(item.penWidth > 0 ? penOf(item, dotsPerMm) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(toDots(item.rect, dotsPerMm, origin));
            break;
        case ReportItem::Kind::Picture:
            paintPicture(painter, item, dotsPerMm, origin);
            break;
        }
    }
    painter.restore();
}

void paintReportPages(QPainter &painter, QPagedPaintDevice &device, const ReportDocument &document,
    int from, int to, double dotsPerMm)
{
    for (int p = from; p <= to; ++p) {
        if (p > from)
            device.newPage();
        paintReportPage(painter, document.pages[p], dotsPerMm);
    }
}

QPageLayout reportPageLayout(const ReportDocument &document)
{
    const QSizeF paper = document.paperSize;
    if (document.isLandscape()) {
        return QPageLayout(QPageSize(QSizeF(paper.height(), paper.width()), QPageSize::Millimeter,
                               QString(), QPageSize::FuzzyMatch),
            QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter);
    }
    return QPageLayout(QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}
