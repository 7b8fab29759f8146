#pragma once

#include "Dataset.h"

// Suspends a dataset's screen updates for the length of a scope, also when the scope is
// left by an error:
//   ControlsOff off(t);
//   ... moves and edits that the grids over t need not follow ...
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
