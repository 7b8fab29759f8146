#pragma once

#include "MessageLogSink.h"

class Database;

// The event log of the touch message box: one M_LOG row (database CUVORO) per
// warning, error or question. A log that cannot be written only leaves a warning: it must
// not change the message's result or hide the message being logged.
class TouchMessageLog : public MessageLogSink {
public:
    explicit TouchMessageLog(Database *cuvoro);
    void RegistraLog(const QString &text, bool isError, int modalResult) override;

private:
    Database *m_db;
};
