#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

// A touch colour button: a coloured, lightly shaded face with a word-wrapped caption
// and an optional glyph above, below or left of the text. Buttons of the same parent
// that share a group index above 0 act as a radio group whose pressed one stays down.
// Pointer enter and leave are reported (mouseEntered, mouseLeft) for subclasses and
// owners; with boShowMouseFocus the face is highlighted while the pointer rests on it.
class TColor95Button : public QAbstractButton {
    Q_OBJECT
public:
    enum Option {
        boShowMouseFocus = 0x1,
        boRepeatable = 0x2,
        boDitherPattern = 0x4,
        boAutoBlackWhiteText = 0x8,
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum GlyphLayout { GlyphLeft, GlyphAbove, GlyphBelow };

    explicit TColor95Button(QWidget *parent = nullptr);
    TColor95Button(const QString &caption, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    // Shaded (true) or flat (false) face.
    bool gradient() const { return m_gradient; }
    void setGradient(bool on);
    Options options() const { return m_options; }
    void setOptions(Options options);

    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    GlyphLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(GlyphLayout layout);

    // 0: a plain push button; above 0: a radio group among the parent's buttons.
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    // The "down" state of a grouped button (the Qt checked state).
    bool isDown() const { return isChecked(); }
    void setDown(bool down);

    bool isMouseInside() const { return m_mouseInside; }
    // The font the caption is drawn in: the button's own, made smaller (down to two thirds
    // of it) when a word of the caption is wider than the face or the wrapped lines are
    // taller, so that a caption is never cut inside a word.
    QFont captionFont() const;
    // Where the caption is drawn: the face inside its border, less the glyph.
    QRect captionArea() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void nextCheckState() override;

private:
    void releaseSiblings();
    // The caption's area and, when there is a glyph, its rectangle.
    QRect layoutArea(QRect *glyphRect) const;

    QColor m_color;
    QColor m_fontColor;
    bool m_gradient = true;
    Options m_options = Options(boShowMouseFocus);
    QPixmap m_glyph;
    GlyphLayout m_layout = GlyphAbove;
    int m_groupIndex = 0;
    bool m_mouseInside = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TColor95Button::Options)
