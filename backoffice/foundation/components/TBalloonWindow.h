#pragma once

#include "TBalloonBase.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QWidget>

// Size, place and outline of one balloon, in screen and window coordinates.
struct BalloonLayout {
    QRect window; // on the screen
    TBalloonPosition position; // after the corrections at the screen edges
    QRect textRect; // in the window: where the wrapped text is drawn
    QRect body; // in the window
    QPolygon tail; // in the window; tail.at(0) is the tip
    QPainterPath outline; // body and tail as one outline
};

struct BalloonLook {
    QFont font;
    QColor textColor;
    QColor fill;
    QColor border;
};

// Borderless, disabled pop-up window that draws its text in a balloon with a tail and a
// shadow.
class TBalloonWindow : public QWidget {
    Q_OBJECT
public:
    explicit TBalloonWindow(QWidget *parent = nullptr);
    ~TBalloonWindow() override;

    // Computes the balloon for text in font fm next to the cursor on the screen area.
    static BalloonLayout Layout(const QString &text, const QFontMetrics &fm,
        const TBalloonBase &settings, QPoint cursor, QRect screen);
    // Font and colours of a hint style.
    static BalloonLook Look(const TBalloonBase &settings);

    // Shows text next to the cursor with the given settings.
    void showBalloon(QPoint cursor, const QString &text, const TBalloonBase &settings);
    const BalloonLayout &layout() const { return m_layout; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override;
    void hideEvent(QHideEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeHook();

    BalloonLayout m_layout;
    BalloonLook m_look;
    QString m_text;
    int m_shadowDepth = 0;
    TBalloonShadowStyle m_shadowStyle = TBalloonShadowStyle::ssShaded;
    TBalloonBehaviors m_behavior;
    QPixmap m_background;
    bool m_hooked = false;
    int m_mouseMoves = 0;
    quint64 m_lastMoveStamp = 0;
};

// The application's hint window while a TBalloonHint is active: takes that component's
// settings and places itself at the cursor.
class TBalloonHintWindow : public TBalloonWindow {
    Q_OBJECT
public:
    using TBalloonWindow::TBalloonWindow;

    // Shows text for the cursor position; does nothing when no balloon component is
    // active, or a mouse button is down and the settings say not to show then.
    void ActivateHint(QPoint cursor, const QString &text);
};
