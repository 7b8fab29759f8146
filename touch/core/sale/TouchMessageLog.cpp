#include "TouchMessageLog.h"

#include "Database.h"
#include "ProgramFolder.h"
#include "Table.h"
#include "TouchIni.h"

#include <QDateTime>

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
        Table log(m_db, QStringLiteral("M_LOG"));
        log.setIndexFieldNames(QStringLiteral("ID"));
        log.open();
        log.last();
        const int id = log.isEmpty() ? 1 : log.value(QStringLiteral("ID")).toInt() + 1;
        try {
            log.append();
            log.setValue(QStringLiteral("ID"), id);
            log.setValue(QStringLiteral("DT_MESSAGGIO"), QDateTime::currentDateTime());
            log.setValue(QStringLiteral("CT_CASSA"), cassa);
            log.setValue(QStringLiteral("DD_PROCEDURA"), ProgramFolder::programName());
            log.setValue(QStringLiteral("FL_ERRORE"), isError ? QStringLiteral("E") : QStringLiteral("W"));
            log.setValue(QStringLiteral("DD_MESSAGGIO"), text);
            log.setValue(QStringLiteral("CD_MODALRESULT"), modalResult);
            log.post();
        } catch (...) {
            if (log.isEditing())
                log.cancel();
        }
    } catch (...) {
    }
}
