#pragma once

#include "Dataset.h"

#include <QObject>
#include <QPointer>

// Points a view's dataset at `dataset`, the view's connections to the one before
// dropped, and tells the view of the new one's changes: its rows and its state to
// `onChange`, a field of the current record to `onField` (to `onChange` without one).
template<class View>
void followDataset(QPointer<Dataset> &current, Dataset *dataset, View *view,
    void (View::*onChange)(), void (View::*onField)() = nullptr)
{
    if (current)
        QObject::disconnect(current, nullptr, view, nullptr);
    current = dataset;
    if (!current)
        return;
    QObject::connect(current, &Dataset::dataChanged, view, onChange);
    QObject::connect(current, &Dataset::stateChanged, view, onChange);
    QObject::connect(current, &Dataset::fieldChanged, view, onField ? onField : onChange);
}
