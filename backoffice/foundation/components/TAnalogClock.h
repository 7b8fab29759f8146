#pragma once

#include "Visual3D.h"

#include <QImage>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <functional>

// Analog clock with a face of 60 ticks, hour and minute hands in 3D, and a seconds hand
// drawn with an exclusive-or pen so that drawing it again erases it.
class TAnalogClock : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TAnalogClockShape Shape READ Shape WRITE setShape)
    Q_PROPERTY(TFace3D Face3D READ Face3D WRITE setFace3D)
    Q_PROPERTY(QColor FaceColor READ FaceColor WRITE setFaceColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor OutlineColor READ OutlineColor WRITE setOutlineColor)
    Q_PROPERTY(QColor TickColor READ TickColor WRITE setTickColor)
    Q_PROPERTY(QColor HandsColor READ HandsColor WRITE setHandsColor)
    Q_PROPERTY(QColor SecHandColor READ SecHandColor WRITE setSecHandColor)
    Q_PROPERTY(bool ShowSeconds READ ShowSeconds WRITE setShowSeconds)
    Q_PROPERTY(int HourWidth READ HourWidth WRITE setHourWidth)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE setMinWidth)
    Q_PROPERTY(quint16 Interval READ Interval WRITE setInterval)
public:
    explicit TAnalogClock(QWidget *parent = nullptr);

    TAnalogClockShape Shape() const { return m_shape; }
    void setShape(TAnalogClockShape v);
    TFace3D Face3D() const { return m_face3D; }
    void setFace3D(TFace3D v);
    QColor FaceColor() const { return m_faceColor; }
    void setFaceColor(const QColor &c);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &c);
    QColor OutlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &c);
    QColor TickColor() const { return m_tickColor; }
    void setTickColor(const QColor &c);
    // Stored only: the hands are drawn in the button colours.
    QColor HandsColor() const { return m_handsColor; }
    void setHandsColor(const QColor &c);
    QColor SecHandColor() const { return m_secHandColor; }
    void setSecHandColor(const QColor &c);
    bool ShowSeconds() const { return m_showSeconds; }
    void setShowSeconds(bool v);
    int HourWidth() const { return m_hourWidth; }
    void setHourWidth(int v);
    int MinWidth() const { return m_minWidth; }
    void setMinWidth(int v);
    quint16 Interval() const { return m_interval; }
    void setInterval(quint16 ms);

    // Where the clock reads the time; the system clock unless replaced.
    void setTimeSource(std::function<QTime()> source);
    // Reads the time once, as the timer does.
    void tick();
    // Number of full repaints so far (the face and the hour and minute hands).
    int fullPaints() const { return m_fullPaints; }

    // Face geometry for a control of the given size.
    struct Face {
        QRect square;
        QPoint centre;
        int radius;
    };
    static Face FaceGeometry(QSize size);
    // End of a hand of the given length at dial position p (0 up, 15 right).
    static QPoint HandEnd(QPoint centre, int length, int position);
    static int HourPosition(QTime t);

signals:
    void OnTimer();

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;

private:
    void repaintAll();
    void renderFace();
    void drawSeconds(QImage &img, int second) const;

    TAnalogClockShape m_shape = TAnalogClockShape::csCircle;
    TFace3D m_face3D = TFace3D::lsRaised;
    QColor m_faceColor, m_backColor, m_outlineColor, m_tickColor, m_handsColor, m_secHandColor;
    bool m_showSeconds = true;
    int m_hourWidth = 3;
    int m_minWidth = 3;
    quint16 m_interval = 100;
    QTimer m_timer;
    std::function<QTime()> m_timeSource;
    QImage m_face; // face with hour and minute hands
    bool m_faceValid = false;
    int m_drawnSecond = -1; // seconds hand shown, -1 for none
    int m_fullPaints = 0;
};
