#pragma once

#include "Dataset.h"

// Suspends a dataset's screen updates for a scope, also when it is left by an error:
//   ControlsOff off(t);
//   for (t.first(); !t.eof(); t.next()) ...
class ControlsOff {
public:
    explicit ControlsOff(Dataset &ds)
        : m_ds(ds)
    {
        m_ds.disableControls();
    }
    ~ControlsOff() { m_ds.enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    Dataset &m_ds;
};
