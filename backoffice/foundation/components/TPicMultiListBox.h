#pragma once

#include "Visual3D.h"

#include <QListWidget>
#include <QPixmap>

// List box whose item texts are split at CharSeparator into aligned, coloured columns; an
// item may carry a picture (data role PictureRole: a QPixmap or QImage is a bitmap whose
// TransparentColor pixels take the background, a QIcon is drawn as it is).
class TPicMultiListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int Column READ Column WRITE setColumn)
    Q_PROPERTY(Qt::Alignment ColumnAlignment READ ColumnAlignment WRITE setColumnAlignment)
    Q_PROPERTY(QColor ColumnColor READ ColumnColor WRITE setColumnColor)
    Q_PROPERTY(int ColumnWidth READ ColumnWidth WRITE setColumnWidth)
    Q_PROPERTY(int PicItemWidth READ PicItemWidth WRITE setPicItemWidth)
    Q_PROPERTY(int PicLeftMargin READ PicLeftMargin WRITE setPicLeftMargin)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE setTextMargin)
    Q_PROPERTY(Qt::Alignment TextAlignment READ TextAlignment WRITE setTextAlignment)
    Q_PROPERTY(TBarStyle BarStyle READ BarStyle WRITE setBarStyle)
    Q_PROPERTY(QColor TransparentColor READ TransparentColor WRITE setTransparentColor)
    Q_PROPERTY(QColor BarLightColor READ BarLightColor WRITE setBarLightColor)
    Q_PROPERTY(QColor BarShadowColor READ BarShadowColor WRITE setBarShadowColor)
    Q_PROPERTY(QColor BarBackColor READ BarBackColor WRITE setBarBackColor)
    Q_PROPERTY(QColor BarForeColor READ BarForeColor WRITE setBarForeColor)
    Q_PROPERTY(bool BarRectFocus READ BarRectFocus WRITE setBarRectFocus)
    Q_PROPERTY(QChar CharSeparator READ CharSeparator WRITE setCharSeparator)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
public:
    static constexpr int ColumnCount = 100;
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit TPicMultiListBox(QWidget *parent = nullptr);

    // Column selects the entry that ColumnAlignment, ColumnColor and ColumnWidth reach.
    int Column() const { return m_column; }
    void setColumn(int c);
    Qt::Alignment ColumnAlignment() const { return m_columns[m_column].alignment; }
    void setColumnAlignment(Qt::Alignment a);
    QColor ColumnColor() const { return m_columns[m_column].color; }
    void setColumnColor(const QColor &c);
    int ColumnWidth() const { return m_columns[m_column].width; }
    void setColumnWidth(int w);

    int PicItemWidth() const { return m_picItemWidth; }
    void setPicItemWidth(int v);
    int PicLeftMargin() const { return m_picLeftMargin; }
    void setPicLeftMargin(int v);
    int TextMargin() const { return m_textMargin; }
    void setTextMargin(int v);
    // Kept, not used in drawing.
    Qt::Alignment TextAlignment() const { return m_textAlignment; }
    void setTextAlignment(Qt::Alignment a);
    TBarStyle BarStyle() const { return m_barStyle; }
    void setBarStyle(TBarStyle s);
    QColor TransparentColor() const { return m_transparentColor; }
    void setTransparentColor(const QColor &c);
    QColor BarLightColor() const { return m_barLightColor; }
    void setBarLightColor(const QColor &c);
    QColor BarShadowColor() const { return m_barShadowColor; }
    void setBarShadowColor(const QColor &c);
    QColor BarBackColor() const { return m_barBackColor; }
    void setBarBackColor(const QColor &c);
    QColor BarForeColor() const { return m_barForeColor; }
    void setBarForeColor(const QColor &c);
    bool BarRectFocus() const { return m_barRectFocus; }
    void setBarRectFocus(bool v);
    QChar CharSeparator() const { return m_separator; }
    void setCharSeparator(QChar c);
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int h);
    QColor Color() const { return m_color; }
    void setColor(const QColor &c);

    // Text of the current Column of the selected item; empty when nothing is selected or
    // the item has fewer pieces.
    QString ColumnText() const;

    // Rectangle piece k of an item drawn in rect occupies (empty for a column of width 0).
    QRect pieceRect(const QRect &item, int k) const;
    // Draws one item, as the list does for each.
    void DrawItem(QPainter &p, const QRect &rect, int row, bool selected, bool focused) const;

private:
    struct ColumnEntry {
        Qt::Alignment alignment = Qt::AlignLeft;
        QColor color;
        int width = 0;
    };
    QStringList pieces(const QString &text) const;
    // The item's picture as it is drawn (its transparent colour on the background).
    QPixmap itemPicture(const QListWidgetItem &it, bool selected) const;
    void drawBackground(QPainter &p, const QRect &rect, bool selected) const;
    // The item's pieces, each in its column.
    void drawTexts(QPainter &p, const QRect &rect, const QString &text) const;

    int m_column = 0;
    ColumnEntry m_columns[ColumnCount];
    int m_picItemWidth = 0;
    int m_picLeftMargin = 0;
    int m_textMargin = 0;
    Qt::Alignment m_textAlignment = Qt::AlignHCenter;
    TBarStyle m_barStyle = TBarStyle::lsLowered;
    QColor m_transparentColor = QColor(128, 128, 128); // clGray
    QColor m_barLightColor, m_barShadowColor, m_barBackColor, m_barForeColor;
    bool m_barRectFocus = false;
    QChar m_separator = QLatin1Char('|');
    int m_itemHeight = 16;
    QColor m_color;
};
