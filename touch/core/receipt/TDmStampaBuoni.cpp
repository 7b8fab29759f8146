/*
 * Gathers the voucher number, the order's dataset and the voucher timer and hands them to the
 * callback StampaBuoniComanda, which has to be set before StampaBuoni is called.
 */
#include "TDmStampaBuoni.h"

#include "Database.h"
#include "OperationError.h"
#include "TDmTouchTables.h"
#include "Table.h"

#include <QSqlQuery>
#include <stdexcept>

TDmStampaBuoni::TDmStampaBuoni(Database &cuvo, TDmTouchTables &dm, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_dm(dm)
{
}

int TDmStampaBuoni::NumeroBuono()
{
    QSqlQuery q = m_cuvo.exec(
        QStringLiteral("SELECT PROGRESSIVO FROM Tab_numt ORDER BY PROGRESSIVO LIMIT 1"));
    return q.next() ? q.value(QStringLiteral("PROGRESSIVO")).toInt() : 0;
}

void TDmStampaBuoni::StampaBuoni()
{
    // Tested first, so that without a printer no query runs.
    if (!StampaBuoniComanda)
        throw OperationError(
            QStringLiteral("TDmStampaBuoni.StampaBuoni: stampante dei buoni non collegata"));
    StampaBuoniComanda(NumeroBuono(), m_dm.TtMComandaTouch(), *m_dm.TimerBuoni());
}
