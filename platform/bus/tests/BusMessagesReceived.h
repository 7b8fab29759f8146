#pragma once

#include "BusWindow.h"

#include <QList>
#include <QObject>
#include <array>

// The messages a bus window received, in their order: (message, wParam, lParam).
struct BusMessagesReceived {
    QList<std::array<qint64, 3>> list;
    explicit BusMessagesReceived(BusWindow &w)
    {
        QObject::connect(&w, &BusWindow::messagePosted, &w, [this](quint32 m, qint64 a, qint64 b) {
            list.append({qint64(m), a, b});
        });
    }
};
