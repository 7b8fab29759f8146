#pragma once

#include "TExportProgress.h"

#include <QPointer>

class TWnWaiting;

// The program's side of an export's progress: the waiting window with its message and
// bar for a whole-file export, the hourglass cursor for every write.
class TWaitingExportProgress : public TExportProgress {
public:
    ~TWaitingExportProgress() override;
    void begin(const QString &message, int maximum) override;
    void step() override;
    void end() override;

private:
    QPointer<TWnWaiting> m_window;
    int m_depth = 0;
};
