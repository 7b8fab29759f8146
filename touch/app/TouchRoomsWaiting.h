#pragma once

#include "TouchRoomsUi.h"

#include <QPointer>

class TWnWaiting;

// The rooms module's waiting window in the program: ShowWaiting with the text and a bar
// up to the number of steps.
class TouchRoomsWaiting : public TouchRoomsUi {
public:
    ~TouchRoomsWaiting() override;
    void ShowWaiting(const QString &text, int maximum) override;
    void StepWaiting() override;
    void CloseWaiting() override;

private:
    QPointer<TWnWaiting> m_window;
};
