/*
 * Takes one row in edit and holds it while another process tests against it; the printed words
 * tell that process when the row is taken and when it is released.
 */
#include "RowHolder.h"

#include "Database.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "Table.h"
#include "TempAliases.h"

#include <QThread>

namespace TestSupport {

int holdRowInEdit(const QStringList &arguments)
{
    if (arguments.size() < 4)
        throw OperationError(QStringLiteral("usage: INI ALIAS TABLE KEY [MS]"));
    const auto db = TempAliases::openIn(session(), arguments.at(0), arguments.at(1));
    Table table(db.get(), arguments.at(2));
    table.open();
    if (!table.findKey({arguments.at(3).toInt()}))
        throw DbError(QStringLiteral("chiave non trovata"));
    table.edit();
    say("LOCKED");
    // A missing argument or one that is no number converts to 0, and so holds forever.
    const int ms = arguments.value(4).toInt();
    if (ms <= 0) {
        for (;;)
            QThread::sleep(1);
    }
    QThread::msleep(ms);
    table.cancel();
    say("RELEASED");
    return 0;
}

} // namespace TestSupport
