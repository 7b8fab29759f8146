/*
 * Turns one message into a log row in two guarded stages, the till number first and the append
 * after it. Exceptions derived from std::exception end here as warnings, so the caller carries on.
 */
#include "TouchMessageLog.h"

#include "Database.h"
#include "MLogWriter.h"
#include "ProgramFolder.h"
#include "TouchIni.h"

#include <QtGlobal>

TouchMessageLog::TouchMessageLog(ProgramIni &ini, Database *cuvoro)
    : m_ini(ini)
    , m_db(cuvoro)
{
}

void TouchMessageLog::RegistraLog(const QString &text, bool isError, int modalResult)
{
    // Without an open database the message is dropped, with no warning.
    if (!m_db || !m_db->isOpen())
        return;
    int cassa = 0;
    // The till number has a try of its own, so that failing to read it does not skip the append
    // below.
    try {
        cassa = TouchIni::GetCassa(m_ini);
    } catch (const std::exception &e) {
        // Logged as till 0 rather than not at all.
        qWarning("TouchMessageLog.RegistraLog: cassa non letta: %s", e.what());
    }
    try {
        MLogWriter::Row row;
        row.cassa = cassa;
        row.procedura = ProgramFolder::programName();
        row.isError = isError;
        row.message = text;
        row.modalResult = modalResult;
        MLogWriter::Append(*m_db, row);
    } catch (const std::exception &e) {
        qWarning("TouchMessageLog.RegistraLog: evento non registrato: %s", e.what());
    }
}
