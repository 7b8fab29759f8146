#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class WaitingAnimation;

// The small window shown while a long job runs: an animation, a message and a
// progress bar. It stays on top of the program's windows and never takes the input.
// A new window says "Attendere..." at position 0 of a maximum of 100.
class TMWnWaiting : public QWidget {
    Q_OBJECT
public:
    explicit TMWnWaiting(QWidget *parent = nullptr);
    ~TMWnWaiting() override;

    void SetMessage(const QString &text);
    // The maximum; a position above it is lowered to it.
    void SetMax(int n);
    // The position, lowered to the maximum when above it.
    void SetPosition(int n);
    // One step on (not limited by the maximum).
    void StepIt();
    // Shows the percentage of the position at once.
    void UpdateBar();
    int Position() const { return m_position; }
    int Max() const { return m_max; }
    // position * 100 div maximum while the position is below the maximum, else 100.
    static int Percent(int position, int maximum);

    QLabel *LbWaitMessage;
    QProgressBar *PbCounter;
    WaitingAnimation *AnWaiting;

private:
    int m_position = 0;
    int m_max = 100;
};

// The waiting window of the programs: the form above, unchanged.
class TWnWaiting : public TMWnWaiting {
    Q_OBJECT
public:
    using TMWnWaiting::TMWnWaiting;
};

// Creates and shows a waiting window (with the message when not empty), lets it paint
// and returns it; the caller closes it when the job ends, and closing frees it.
TWnWaiting *ShowWaiting(const QString &message = {});

// Takes the title bar and frame off a window, keeping its inner size.
void HideCaptionBar(QWidget *form);
