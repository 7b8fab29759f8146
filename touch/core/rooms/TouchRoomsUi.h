#pragma once

#include <QString>

// What the rooms module shows while it works. Data modules never open dialogs: the
// program wires the waiting window, tests record the calls.
class TouchRoomsUi {
public:
    virtual ~TouchRoomsUi() = default;
    // The waiting window with its text and a bar from 0 to maximum.
    virtual void ShowWaiting(const QString &text, int maximum) = 0;
    virtual void StepWaiting() = 0;
    virtual void CloseWaiting() = 0;
};

// For callers that show nothing.
class NoRoomsUi : public TouchRoomsUi {
public:
    void ShowWaiting(const QString &, int) override { }
    void StepWaiting() override { }
    void CloseWaiting() override { }
};
