#pragma once

#include <QString>

// Where the touch message box writes its event-log row (table M_LOG): the program's
// start-up creates the sale database's log and hands it to whoever opens message boxes,
// tests a recorder; nullptr writes no row. The routine handles its own failures; the
// message box's result never depends on it.
class MessageLogSink {
public:
    virtual ~MessageLogSink() = default;
    virtual void RegistraLog(const QString &text, bool isError, int modalResult) = 0;
};
