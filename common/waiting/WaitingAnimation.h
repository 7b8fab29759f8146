#pragma once

#include <QTimer>
#include <QWidget>

// The waiting window's animation: a sheet flying from one folder to the other, over
// and over, while the animation plays.
class WaitingAnimation : public QWidget {
    Q_OBJECT
public:
    explicit WaitingAnimation(QWidget *parent = nullptr);

    void play();
    void stop();
    bool isPlaying() const { return m_timer.isActive(); }
    int frame() const { return m_frame; }
    static constexpr int Frames = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};
