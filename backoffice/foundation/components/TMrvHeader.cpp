/*
 * Draws a row of titled sections with a bevel and separators. Titles and widths are kept in two
 * lists of equal length, resized together in setSections, and sectionRect turns the widths into
 * the rectangles that paintEvent draws in. The last section ignores its stored width and runs to
 * the control's right edge.
 */
#include "TMrvHeader.h"

#include <QPainter>

TMrvHeader::TMrvHeader(QWidget *parent)
    : TCustom3DText(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(250, 25);
}

void TMrvHeader::setSections(const QStringList &s)
{
    m_sections = s;
    // Sections that stay keep their width by index; only added ones get the default.
    m_widths.resize(s.size(), DefaultSectionWidth);
    update();
}

int TMrvHeader::SectionWidth(int i) const
{
    return i >= 0 && i < m_widths.size() ? m_widths.at(i) : 0;
}

void TMrvHeader::setSectionWidth(int i, int w)
{
    if (i >= 0 && i < m_widths.size()) {
        m_widths[i] = w;
        update();
    }
}

QRect TMrvHeader::sectionRect(int i) const
{
    int left = 0;
    for (int k = 0; k < i; ++k)
        left += SectionWidth(k);
    // Delphi-style edges: right exclusive.
    const int l = left + m_bevelWidth + 1;
    // With bevel 1 and widths 64 and 64, section 0 spans x 2 to 61 and section 1 starts at 66.
    const int r = (i == m_sections.size() - 1) ? width() - m_bevelWidth - 1
                                               : left + SectionWidth(i) - m_bevelWidth - 1;
    const int top = m_bevelWidth;
    const int bottom = height() - m_bevelWidth;
    return QRect(QPoint(l, top), QPoint(r - 1, bottom - 1));
}

void TMrvHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), SysColor::btnFace());
    const bool lowered = m_bevel == THeaderBevel::bvLowered;
    const QColor tl = lowered ? SysColor::btnShadow() : SysColor::btnHighlight();
    const QColor br = lowered ? SysColor::btnHighlight() : SysColor::btnShadow();
    if (m_bevel != THeaderBevel::bvNone)
        Frame3D(p, rect(), tl, br, m_bevelWidth);
    const int flags
        = (Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (int i = 0; i < m_sections.size(); ++i) {
        const QRect r = sectionRect(i);
        const int right = r.right() + 1;
        // A title whose section reaches past the control is left out rather than cut.
        if (right <= width())
            Draw3DText(p, r, flags, m_sections.at(i), textStyle());
        if (m_column3D && i < m_sections.size() - 1) {
            // Separator from the bottom of the text band to the top of the control.
            p.setPen(br);
            // Lands on the section border: after a text band ending at x 61 the two lines are at
            // 63 and 64.
            p.drawLine(right + 1, r.bottom(), right + 1, 0);
            p.setPen(tl);
            p.drawLine(right + 2, r.bottom(), right + 2, 0);
        }
    }
}
