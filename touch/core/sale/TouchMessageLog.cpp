#include "TouchMessageLog.h"

#include "Database.h"
#include "MLogWriter.h"
#include "ProgramFolder.h"
#include "TouchIni.h"

TouchMessageLog::TouchMessageLog(Database *cuvoro)
    : m_db(cuvoro)
{
}

void TouchMessageLog::RegistraLog(const QString &text, bool isError, int modalResult)
{
    if (!m_db || !m_db->isOpen())
        return;
    int cassa = 0;
    try {
        cassa = TouchIni::GetCassa();
    } catch (...) {
    }
    try {
        MLogWriter::Row row;
        row.cassa = cassa;
        row.procedura = ProgramFolder::programName();
        row.isError = isError;
        row.message = text;
        row.modalResult = modalResult;
        MLogWriter::Append(*m_db, row);
    } catch (...) {
    }
}
