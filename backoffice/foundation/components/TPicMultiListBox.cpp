/*
 * Paints list rows as a frame-or-colour background, an optional picture and text pieces laid out
 * in columns. The delegate sends painting and sizing back to the list, so DrawItem decides the
 * look of a row and ItemHeight its height. Column is a cursor: set it first, then the column
 * setters and ColumnText work on that entry. Widths are shared state, read both by pieceRect for
 * the texts and by drawBackground for the coloured strips, so the two must add up offsets in the
 * same way.
 */
#include "TPicMultiListBox.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace {

// Hands the drawing of every item to the list.
class PicMultiDelegate : public QStyledItemDelegate {
public:
    explicit PicMultiDelegate(TPicMultiListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        m_list->DrawItem(*p, o.rect, i.row(), o.state & QStyle::State_Selected,
            o.state & QStyle::State_HasFocus);
    }
    // The height comes from the list alone and ignores the index, which is what allows the uniform
    // item sizes set in the constructor.
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        return QSize(o.rect.width(), m_list->ItemHeight());
    }

private:
    TPicMultiListBox *m_list;
};

} // namespace

TPicMultiListBox::TPicMultiListBox(QWidget *parent)
    : QListWidget(parent)
    , m_barLightColor(SysColor::btnHighlight())
    , m_barShadowColor(SysColor::btnShadow())
    , m_barBackColor(SysColor::highlight())
    , m_barForeColor(SysColor::highlightText())
    , m_color(SysColor::window())
{
    // A default QColor is invalid and would differ from the window colour, so drawBackground would
    // try to fill with it. Starting at the window colour marks a column as having no colour of its
    // own.
    for (ColumnEntry &c : m_columns)
        c.color = SysColor::window();
    // setItemDelegate does not take ownership; the delegate is freed because the list is its
    // parent.
    setItemDelegate(new PicMultiDelegate(this));
    setUniformItemSizes(true);
}

void TPicMultiListBox::setColumn(int c)
{
    // Clamping keeps later m_columns[m_column] accesses inside the array: 150 becomes 99 and -3
    // becomes 0.
    m_column = qBound(0, c, ColumnCount - 1);
}

void TPicMultiListBox::setColumnAlignment(Qt::Alignment a)
{
    m_columns[m_column].alignment = a;
    viewport()->update();
}

void TPicMultiListBox::setColumnColor(const QColor &c)
{
    m_columns[m_column].color = c;
    viewport()->update();
}

void TPicMultiListBox::setColumnWidth(int w)
{
    // Width 0 hides a column: its piece is not drawn and the following columns close up. A
    // negative width would pull them to the left, so it is stored as 0.
    m_columns[m_column].width = qMax(0, w);
    viewport()->update();
}

// The arguments are a type and an assignable member: they cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LIST_SETTER(name, member, type)                                                            \
    void TPicMultiListBox::set##name(type v)                                                       \
    {                                                                                              \
        member = v;                                                                                \
        viewport()->update();                                                                      \
    }
// NOLINTEND(bugprone-macro-parentheses)
LIST_SETTER(PicItemWidth, m_picItemWidth, int)
LIST_SETTER(PicLeftMargin, m_picLeftMargin, int)
LIST_SETTER(TextMargin, m_textMargin, int)
LIST_SETTER(TextAlignment, m_textAlignment, Qt::Alignment)
LIST_SETTER(TransparentColor, m_transparentColor, const QColor &)
LIST_SETTER(BarLightColor, m_barLightColor, const QColor &)
LIST_SETTER(BarShadowColor, m_barShadowColor, const QColor &)
LIST_SETTER(BarBackColor, m_barBackColor, const QColor &)
LIST_SETTER(BarForeColor, m_barForeColor, const QColor &)
LIST_SETTER(CharSeparator, m_separator, QChar)
LIST_SETTER(Color, m_color, const QColor &)
#undef LIST_SETTER

void TPicMultiListBox::setBarStyle(TBarStyle s)
{
    if (s != m_barStyle) {
        m_barStyle = s;
        viewport()->update();
    }
}

void TPicMultiListBox::setBarRectFocus(bool v)
{
    if (v != m_barRectFocus) {
        m_barRectFocus = v;
        viewport()->update();
    }
}

void TPicMultiListBox::setItemHeight(int h)
{
    m_itemHeight = h;
    // The view keeps the row geometry it has laid out, so a repaint alone would still use the old
    // height.
    doItemsLayout();
    viewport()->update();
}

QStringList TPicMultiListBox::pieces(const QString &text) const
{
    // Empty parts are kept, so positions stay tied to columns: with the default separator, "A||C"
    // gives "A", "" and "C", and "C" remains in column 2.
    return text.split(m_separator);
}

QString TPicMultiListBox::ColumnText() const
{
    const QListWidgetItem *item = currentItem();
    // The current item can be unselected, for example after its selection is cleared, so both are
    // checked.
    if (!item || !item->isSelected())
        return {};
    const QStringList p = pieces(item->text());
    return m_column < p.size() ? p.at(m_column) : QString();
}

// Columns start after the picture area, and the text margin is taken off both sides. With picture
// width 20, left margin 2, column widths 50 and 80 and text margin 3, piece 1 of an item at left 0
// has x = 72 and spans 75 to 148, which is 74 pixels. The corners are inclusive, hence the -1.
QRect TPicMultiListBox::pieceRect(const QRect &item, int k) const
{
    if (k < 0 || k >= ColumnCount || m_columns[k].width == 0)
        return {};
    int x = item.left() + m_picItemWidth + m_picLeftMargin;
    for (int i = 0; i < k; ++i)
        x += m_columns[i].width;
    return QRect(QPoint(x + m_textMargin, item.top() + 1),
        QPoint(x + m_columns[k].width - m_textMargin - 1, item.bottom() - 1));
}

QPixmap TPicMultiListBox::itemPicture(const QListWidgetItem &it, bool selected) const
{
    // A bitmap's transparent colour takes the background it is drawn on.
    const QVariant pic = it.data(PictureRole);
    QPixmap picture;
    if (pic.typeId() == QMetaType::QImage || pic.typeId() == QMetaType::QPixmap) {
        QImage img = pic.typeId() == QMetaType::QImage ? pic.value<QImage>()
                                                       : pic.value<QPixmap>().toImage();
        if (!img.isNull()) {
            // ARGB32 gives one QRgb per pixel, which the cast of the scan line below relies on.
            img = img.convertToFormat(QImage::Format_ARGB32);
            // rgb() returns an opaque value, so the pixel's alpha is forced to 0xff before
            // comparing. The default colour gives the key 0xff808080.
            const QRgb key = m_transparentColor.rgb();
            const QRgb bg = (selected ? m_barBackColor : m_columns[0].color).rgb();
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    if ((line[x] | 0xff000000u) == key)
                        line[x] = bg;
            }
            picture = QPixmap::fromImage(img);
        }
    }
    // An icon is not colour-keyed. It is taken in the first size it reports, and one that reports
    // no sizes leaves the picture null, so none is drawn.
    if (picture.isNull() && pic.typeId() == QMetaType::QIcon) {
        const QIcon icon = pic.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        if (!sizes.isEmpty())
            picture = icon.pixmap(sizes.first());
    }
    return picture;
}

void TPicMultiListBox::drawBackground(QPainter &p, const QRect &rect, bool selected) const
{
    // A selected row is one bar across all columns, so column colours are not used. Frame3D
    // returns the rectangle inside its one-pixel edge, and the fill must use that or it would
    // cover the edge.
    if (selected) {
        QRect r = rect;
        if (m_barStyle != TBarStyle::None) {
            const bool lowered = m_barStyle == TBarStyle::lsLowered;
            r = Frame3D(p, r, lowered ? m_barShadowColor : m_barLightColor,
                lowered ? m_barLightColor : m_barShadowColor, 1);
        }
        p.fillRect(r, m_barBackColor);
        return;
    }
    p.fillRect(rect, m_color);
    const QColor clWindow = SysColor::window();
    int x = rect.left();
    for (int k = 0; k < ColumnCount; ++k) {
        // Column 0 also covers the picture area, and x advances by that area even when the
        // column's width is 0. This keeps the strips in step with pieceRect.
        const int w = m_columns[k].width + (k == 0 ? m_picItemWidth + m_picLeftMargin : 0);
        if (m_columns[k].width != 0 && m_columns[k].color != clWindow)
            p.fillRect(QRect(x, rect.top(), w, rect.height()), m_columns[k].color);
        x += w;
        if (x > rect.right())
            break;
    }
}

void TPicMultiListBox::drawTexts(QPainter &p, const QRect &rect, const QString &text) const
{
    const QStringList texts = pieces(text);
    for (int k = 0; k < texts.size() && k < ColumnCount; ++k) {
        const QRect r = pieceRect(rect, k);
        // Besides hidden columns this skips those narrower than their margins: width 5 with margin
        // 3 leaves -1.
        if (r.isEmpty())
            continue;
        p.save();
        // Long text is cut at its column's edge; the restore below lifts the clip before the next
        // piece.
        p.setClipRect(r);
        p.drawText(r,
            (m_columns[k].alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
                | Qt::TextSingleLine,
            texts.at(k));
        p.restore();
    }
}

void TPicMultiListBox::DrawItem(
    QPainter &p, const QRect &rect, int row, bool selected, bool focused) const
{
    const QListWidgetItem *it = item(row);
    // A row without an item draws nothing.
    if (!it)
        return;
    // The delegate's painter is shared with the view, so pen changes must be undone before
    // returning.
    p.save();
    const QPixmap picture = itemPicture(*it, selected);
    drawBackground(p, rect, selected);

    // Picture, centred vertically, only when it fits the item's height.
    if (!picture.isNull() && picture.height() < rect.height())
        p.drawPixmap(rect.left() + m_picLeftMargin,
            rect.top() + (rect.height() - picture.height()) / 2, picture);

    p.setPen(selected ? m_barForeColor : palette().color(QPalette::Text));
    drawTexts(p, rect, it->text());

    if (focused && m_barRectFocus) {
        QStyleOptionFocusRect o;
        o.rect = rect;
        o.palette = palette();
        o.backgroundColor = selected ? m_barBackColor : m_color;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
    p.restore();
}
