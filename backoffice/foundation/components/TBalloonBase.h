#pragma once

#include "DTUtil.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>

enum class TBalloonShape { bsRoundRect, bsRectangle };
enum class TBalloonShadowStyle { ssShaded, ssSolid };
enum class TBalloonPosition { bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight };
enum class TBalloonBehavior { bbNoShowMouseDown = 0x1, bbUseRegions = 0x2, bbHideOnPaint = 0x4 };
Q_DECLARE_FLAGS(TBalloonBehaviors, TBalloonBehavior)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBalloonBehaviors)

// Settings of the balloon hints. They are only stored; a hint window reads them when it
// is next shown.
class TBalloonBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE setMaxWidth)
    Q_PROPERTY(TBalloonBehaviors Behavior READ Behavior WRITE setBehavior)
    Q_PROPERTY(TBalloonPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(int ShadowDepth READ ShadowDepth WRITE setShadowDepth)
    Q_PROPERTY(TBalloonShadowStyle ShadowStyle READ ShadowStyle WRITE setShadowStyle)
    Q_PROPERTY(TBalloonShape Shape READ Shape WRITE setShape)
    Q_PROPERTY(THintStyle Style READ Style WRITE setStyle)
public:
    explicit TBalloonBase(QObject *parent = nullptr);

    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c) { m_borderColor = c; }
    QColor Color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; }
    QFont Font() const { return m_font; }
    void setFont(const QFont &f) { m_font = f; }
    // The font's colour (the text of the custom style).
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c) { m_fontColor = c; }
    // Negative: the screen width divided by -MaxWidth.
    int MaxWidth() const { return m_maxWidth; }
    void setMaxWidth(int w);
    TBalloonBehaviors Behavior() const { return m_behavior; }
    void setBehavior(TBalloonBehaviors b) { m_behavior = b; }
    TBalloonPosition Position() const { return m_position; }
    void setPosition(TBalloonPosition p) { m_position = p; }
    int ShadowDepth() const { return m_shadowDepth; }
    void setShadowDepth(int d) { m_shadowDepth = qBound(0, d, 16); }
    TBalloonShadowStyle ShadowStyle() const { return m_shadowStyle; }
    void setShadowStyle(TBalloonShadowStyle s) { m_shadowStyle = s; }
    TBalloonShape Shape() const { return m_shape; }
    void setShape(TBalloonShape s) { m_shape = s; }
    THintStyle Style() const { return m_style; }
    void setStyle(THintStyle s) { m_style = s; }

private:
    QColor m_borderColor = Qt::black;
    QColor m_color;
    QFont m_font;
    QColor m_fontColor;
    int m_maxWidth = -4;
    TBalloonBehaviors m_behavior = TBalloonBehavior::bbNoShowMouseDown
        | TBalloonBehavior::bbUseRegions | TBalloonBehavior::bbHideOnPaint;
    TBalloonPosition m_position = TBalloonPosition::bpAboveRight;
    int m_shadowDepth = 8;
    TBalloonShadowStyle m_shadowStyle = TBalloonShadowStyle::ssShaded;
    TBalloonShape m_shape = TBalloonShape::bsRoundRect;
    THintStyle m_style = THintStyle::hsDefault;
};

class TBalloonHintWindow;

// Makes the application show its hints in balloon windows while Active. One per program:
// the last one created gives the settings every balloon uses.
class TBalloonHint : public TBalloonBase {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
public:
    // How long a hint stays up, in milliseconds (the application's hint pause).
    static constexpr int HintHidePause = 2500;

    explicit TBalloonHint(QObject *parent = nullptr);
    ~TBalloonHint() override;

    bool Active() const { return m_active; }
    void setActive(bool v);

    // The balloon settings in force (null when no balloon component exists).
    static TBalloonHint *current();
    // The window showing the application's hints (null while none was shown).
    TBalloonHintWindow *hintWindow() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_active = false;
    TBalloonHintWindow *m_window = nullptr;
    QPointer<QWidget> m_hintWidget;
    QTimer m_hideTimer;
};
