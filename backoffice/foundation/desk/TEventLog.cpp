#include "TEventLog.h"

#include "Database.h"
#include "ProgramFolder.h"
#include "Table.h"

#include <QDateTime>
#include <QtDebug>

namespace TEventLog {

bool WriteLog(Database *db, const QString &message, bool isError, int modalResult)
{
    if (!db || !db->isOpen())
        return false;
    try {
        Table log(db, QStringLiteral("M_LOG"));
        log.setIndexFieldNames(QStringLiteral("ID"));
        log.open();
        log.last();
        const int id = log.isEmpty() ? 1 : log.value(QStringLiteral("ID")).toInt() + 1;
        try {
            log.append();
            log.setValue(QStringLiteral("ID"), id);
            log.setValue(QStringLiteral("DT_MESSAGGIO"), QDateTime::currentDateTime());
            log.setValue(QStringLiteral("CT_CASSA"), 0);
            log.setValue(QStringLiteral("DD_PROCEDURA"), ProgramFolder::programName());
            log.setValue(QStringLiteral("FL_ERRORE"), isError ? QStringLiteral("E") : QStringLiteral("W"));
            log.setValue(QStringLiteral("DD_MESSAGGIO"), message);
            log.setValue(QStringLiteral("CD_MODALRESULT"), modalResult);
            log.post();
        } catch (...) {
            if (log.isEditing())
                log.cancel();
            throw;
        }
        return true;
    } catch (const std::exception &e) {
        qWarning() << "TEventLog.WriteLog:" << e.what();
    } catch (...) {
    }
    return false;
}

} // namespace TEventLog
