// Opens an alias, puts one row in edit mode and keeps it there until killed.
// Arguments: dbengine.ini, alias, table, key value. Prints "LOCKED" once the
// row is held, or "ERROR <text>".
#include "Database.h"
#include "DbError.h"
#include "Session.h"
#include "Table.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: db_lock_holder INI ALIAS TABLE KEY\n");
        return 2;
    }
    try {
        Session::instance().setConfigFileName(args.at(1));
        Database db;
        db.open(args.at(2));
        Table table(&db, args.at(3));
        table.open();
        if (!table.findKey({args.at(4).toInt()}))
            throw DbError(QStringLiteral("chiave non trovata"));
        table.edit();
        std::printf("LOCKED\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    } catch (const std::exception &e) {
        std::printf("ERROR %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
}
