#pragma once

#include <QString>

// Where the touch message box writes its event-log row (table M_LOG): the program
// wires the sale data module's log routine, tests a recorder. The routine handles its
// own failures; the message box's result never depends on it.
class MessageLogSink {
public:
    virtual ~MessageLogSink() = default;
    virtual void RegistraLog(const QString &text, bool isError, int modalResult) = 0;
};

// Not owned; nullptr (the start) writes no row.
void SetMessageLogSink(MessageLogSink *sink);
MessageLogSink *GetMessageLogSink();
