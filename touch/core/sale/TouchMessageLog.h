#pragma once

#include "MessageLogSink.h"

class Database;
class ProgramIni;

// The event log of the touch message box: one M_LOG row (database CUVORO) per
// warning, error or question. A log that cannot be written only leaves a warning: it must
// not change the message's result or hide the message being logged.
class TouchMessageLog : public MessageLogSink {
public:
    // ini: the INI files of the run, for the till number (not owned).
    TouchMessageLog(ProgramIni &ini, Database *cuvoro);
    void RegistraLog(const QString &text, bool isError, int modalResult) override;

private:
    ProgramIni &m_ini;
    Database *m_db;
};
