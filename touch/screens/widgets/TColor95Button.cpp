/*
 * Draws a rounded touch button with caption and glyph, and lets buttons under one parent form a
 * group in which pressing one releases the others. Every change of the checked state goes through
 * Qt's toggled signal, which starts the release, so a touch and a setDown call behave alike.
 * Painting takes its rectangles from layoutArea and its font from captionFont, which measures
 * against the same layout, so a caption shrinks to the room the glyph leaves.
 */
#include "TColor95Button.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TColor95Button::TColor95Button(QWidget *parent)
    : TColor95Button(QString(), parent)
{
}

TColor95Button::TColor95Button(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(QColor(0xd4, 0xd0, 0xc8))
    , m_fontColor(Qt::black)
{
    setText(caption);
    // Touch keys never take the focus: the edit being typed into keeps it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setPointSize(12);
    f.setBold(true);
    setFont(f);
    setMinimumSize(48, 40);
    // Only going down releases the others. The setChecked(false) this causes on a sibling emits
    // toggled(false), which ends here, so the release does not bounce between buttons.
    connect(this, &QAbstractButton::toggled, this, [this](bool down) {
        if (down)
            releaseSiblings();
    });
}

void TColor95Button::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TColor95Button::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void TColor95Button::setGradient(bool on)
{
    m_gradient = on;
    update();
}

void TColor95Button::setOptions(Options options)
{
    m_options = options;
    // The options are replaced as a whole: a set without boRepeatable also switches the repeat
    // off.
    setAutoRepeat(options.testFlag(boRepeatable));
    update();
}

void TColor95Button::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // sizeHint counts the glyph, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void TColor95Button::setGlyphLayout(GlyphLayout layout)
{
    m_layout = layout;
    update();
}

void TColor95Button::setGroupIndex(int index)
{
    m_groupIndex = index;
    // An index of 0 or less takes the button out of its group and makes it uncheckable, which in
    // Qt also clears a checked state.
    setCheckable(index > 0);
}

void TColor95Button::setDown(bool down)
{
    // Qt ignores setChecked on an uncheckable button, so an ungrouped one is made checkable first.
    if (!isCheckable())
        setCheckable(true);
    setChecked(down);
}

void TColor95Button::nextCheckState()
{
    // A grouped button stays down when pressed again; the group has no all-up state.
    if (m_groupIndex > 0)
        setChecked(true);
    else
        QAbstractButton::nextCheckState();
}

void TColor95Button::releaseSiblings()
{
    if (m_groupIndex <= 0 || !parentWidget())
        return;
    // Groups are per parent: the same index under another parent, or deeper inside a child widget,
    // is a different group.
    const auto siblings
        = parentWidget()->findChildren<TColor95Button *>(QString(), Qt::FindDirectChildrenOnly);
    for (TColor95Button *b : siblings) {
        if (b != this && b->m_groupIndex == m_groupIndex && b->isChecked())
            b->setChecked(false);
    }
}

QSize TColor95Button::sizeHint() const
{
    const QFontMetrics fm(font());
    QSize s = fm.size(0, text()) + QSize(24, 18);
    if (!m_glyph.isNull()) {
        if (m_layout == GlyphLeft)
            s.rwidth() += m_glyph.width() + 6;
        else
            s.rheight() += m_glyph.height() + 4;
    }
    // The hint does not go below 64 x 48, however short the caption.
    return s.expandedTo(QSize(64, 48));
}

QSize TColor95Button::minimumSizeHint() const
{
    return QSize(48, 40);
}

void TColor95Button::enterEvent(QEnterEvent *event)
{
    m_mouseInside = true;
    update();
    emit mouseEntered();
    QAbstractButton::enterEvent(event);
}

void TColor95Button::leaveEvent(QEvent *event)
{
    m_mouseInside = false;
    update();
    emit mouseLeft();
    QAbstractButton::leaveEvent(event);
}

void TColor95Button::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on this edge. Its widest pen, 2.5, reaches 1.25 outwards, so the
    // inset of 1.5 keeps it from being clipped.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The base class's isDown is true only while the button is held; isChecked adds the lasting
    // state of a grouped button.
    const bool sunken = QAbstractButton::isDown() || isChecked();

    QColor face = isEnabled() ? m_color : QColor(0xc0, 0xc0, 0xc0);
    if (sunken)
        face = face.darker(125);
    else if (m_mouseInside && m_options.testFlag(boShowMouseFocus))
        face = face.lighter(112);

    QPainterPath path;
    path.addRoundedRect(r, 7, 7);
    if (m_gradient) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // Raised runs from light at the top to dark at the bottom; sunken is reversed, which makes
        // the face look pressed in.
        g.setColorAt(0, sunken ? face.darker(110) : face.lighter(135));
        g.setColorAt(1, sunken ? face.lighter(110) : face.darker(112));
        p.fillPath(path, g);
    } else {
        p.fillPath(path, face);
    }
    p.setPen(QPen(sunken ? QColor(0x20, 0x20, 0x20) : face.darker(170), sunken ? 2.5 : 1.5));
    p.drawPath(path);

    QColor textColor = m_fontColor;
    // Judged on the face as drawn, after any darkening or lightening. The default colour has
    // lightness (212 + 200) / 2 = 206, so it gets black text.
    if (m_options.testFlag(boAutoBlackWhiteText))
        textColor = face.lightness() < 128 ? Qt::white : Qt::black;
    // Comes last so that the disabled grey wins over both the set and the automatic colour.
    if (!isEnabled())
        textColor = QColor(0x80, 0x80, 0x80);

    QRect glyphRect;
    QRect area = layoutArea(&glyphRect);
    if (sunken) {
        area.translate(1, 1);
        glyphRect.translate(1, 1);
    }
    if (!m_glyph.isNull())
        p.drawPixmap(glyphRect, m_glyph);
    if (!text().isEmpty()) {
        p.setPen(textColor);
        p.setFont(captionFont());
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
}

QRect TColor95Button::layoutArea(QRect *glyphRect) const
{
    QRect area = rect().adjusted(6, 4, -6, -4);
    // Without a glyph, glyphRect is left untouched, so a caller may use it only when there is one.
    // A 64 x 48 button gives a caption area of 52 x 40.
    if (m_glyph.isNull())
        return area;
    const QSize gs = m_glyph.deviceIndependentSize().toSize();
    QRect gr;
    if (m_layout == GlyphLeft) {
        gr = QRect(area.left(), area.center().y() - gs.height() / 2, gs.width(), gs.height());
        area.setLeft(gr.right() + 6);
    } else if (m_layout == GlyphAbove) {
        // With no caption the glyph is centred in the full height; with one it sits at the top and
        // the caption gets what remains below.
        const int h = text().isEmpty() ? area.height() : gs.height();
        gr = QRect(area.center().x() - gs.width() / 2, area.top() + (h - gs.height()) / 2,
            gs.width(), gs.height());
        area.setTop(area.top() + gs.height() + 2);
    } else {
        gr = QRect(area.center().x() - gs.width() / 2, area.bottom() - gs.height(), gs.width(),
            gs.height());
        area.setBottom(gr.top() - 2);
    }
    if (glyphRect)
        *glyphRect = gr;
    return area;
}

QRect TColor95Button::captionArea() const
{
    return layoutArea(nullptr);
}

QFont TColor95Button::captionFont() const
{
    QFont f = font();
    const QString caption = text();
    const QRect area = captionArea();
    if (caption.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return f;
    const QStringList words = caption.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto fits = [&](const QFont &font) {
        const QFontMetrics fm(font);
        // Word wrap does not split a word, so each must fit the width by itself; the height check
        // below would not notice one that is too wide.
        for (const QString &w : words)
            if (fm.horizontalAdvance(w) > area.width())
                return false;
        return fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, caption).height()
            <= area.height();
    };
    // pointSizeF is -1 for a font sized in pixels; 0.75 converts pixels to points at 96 dpi.
    const qreal full = f.pointSizeF() > 0 ? f.pointSizeF() : qreal(f.pixelSize()) * 0.75;
    // From the default 12 points it tries 12, 11.5 and so on down to 8. If none fits, the smallest
    // size tried is returned.
    for (qreal size = full; size >= full * 2 / 3; size -= 0.5) {
        f.setPointSizeF(size);
        if (fits(f))
            return f;
    }
    return f;
}
