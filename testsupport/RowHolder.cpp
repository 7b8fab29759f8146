#include "RowHolder.h"

#include "Database.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "Session.h"
#include "Table.h"

#include <QThread>

namespace TestSupport {

int holdRowInEdit(const QStringList &arguments)
{
    if (arguments.size() < 4)
        throw std::runtime_error("usage: INI ALIAS TABLE KEY [MS]");
    Session::instance().setConfigFileName(arguments.at(0));
    Database db;
    db.open(arguments.at(1));
    Table table(&db, arguments.at(2));
    table.open();
    if (!table.findKey({arguments.at(3).toInt()}))
        throw DbError(QStringLiteral("chiave non trovata"));
    table.edit();
    say("LOCKED");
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
