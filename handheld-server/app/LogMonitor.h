#pragma once

#include <QString>
#include <functional>

// The two lists of the monitor window that the server's operations report to:
// LbFile, the received orders and table operations, and LbMonitor, the steps and
// messages of the import and of the operations. The window appends the lines to
// its list widgets; tests collect them. Without a callback nothing is listed.
enum class ListaMonitor { LbFile, LbMonitor };
using LogMonitor = std::function<void(ListaMonitor lista, const QString &riga)>;
