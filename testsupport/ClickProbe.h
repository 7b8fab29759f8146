#pragma once

#include <QPushButton>

// A button on the screen that is clicked, as a user would, a moment after the
// probe is made: while some work runs, its timers serving or not. clicks() tells
// whether the click has reached the button yet, fired() whether it was made.
//   ClickProbe probe;
//   work();                        // a print, a wait for a printer
//   EXPECT_EQ(probe.clicks(), 0);  // nothing ran in the middle of it
//   probe.deliver();
//   EXPECT_EQ(probe.clicks(), 1);  // the click counts once the work is over
class ClickProbe {
public:
    explicit ClickProbe(int afterMs = 20);
    int clicks() const { return m_clicks; }
    bool fired() const { return m_fired; }
    // Runs the events queued meanwhile, the held click among them.
    void deliver();

private:
    QPushButton m_button;
    int m_clicks = 0;
    bool m_fired = false;
};
