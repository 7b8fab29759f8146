/*
 * Packs one error or warning into an MLogWriter row and appends it, answering false when the
 * database is missing or closed or when the write throws.
 */
#include "TEventLog.h"

#include "Database.h"
#include "MLogWriter.h"
#include "ProgramFolder.h"

#include <QtDebug>

namespace TEventLog {

bool WriteLog(Database *db, const QString &message, bool isError, int modalResult)
{
    if (!db || !db->isOpen())
        return false;
    try {
        MLogWriter::Row row;
        row.cassa = 0;
        row.procedura = ProgramFolder::programName();
        row.isError = isError;
        row.message = message;
        row.modalResult = modalResult;
        MLogWriter::Append(*db, row);
        return true;
    } catch (const std::exception &e) {
        // The failure goes to Qt's warning output, not back to the table that refused the row.
        qWarning() << "TEventLog.WriteLog:" << e.what();
    }
    return false;
}

} // namespace TEventLog
