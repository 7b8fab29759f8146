// A second program for the table-lock and numbering tests.
//   hold INI ALIAS TABLE KEY MS   puts one row in edit, prints "LOCKED", keeps it
//                                 MS ms (0: until killed), cancels, prints "RELEASED"
//   number INI ALIAS CASSA COUNT  prints "READY", waits for a line on stdin, then
//                                 takes COUNT sale numbers of till CASSA, one a line
//   claim INI ALIAS CASSA T S     a sale station of till CASSA claims table T (and
//                                 second table S, -1 none): prints "CLAIMED" or
//                                 "REFUSED"; each line on stdin then releases
//                                 ("RELEASED") or claims again; runs until killed
// Prints "ERROR <text>" on failure.
#include "Database.h"
#include "DbError.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "Table.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

int hold(Database &db, const QStringList &args)
{
    Table table(&db, args.at(0));
    table.open();
    if (!table.findKey({args.at(1).toInt()}))
        throw DbError(QStringLiteral("chiave non trovata"));
    table.edit();
    say("LOCKED");
    const int ms = args.at(2).toInt();
    if (ms <= 0) {
        for (;;)
            QThread::sleep(1);
    }
    QThread::msleep(ms);
    table.cancel();
    say("RELEASED");
    return 0;
}

int number(Database &db, const QStringList &args)
{
    TDmModificaTavolo dm(&db);
    say("READY");
    std::string go;
    std::getline(std::cin, go);
    const int cassa = args.at(0).toInt();
    const int count = args.at(1).toInt();
    for (int i = 0; i < count; ++i)
        say(QByteArray::number(dm.GetNuovoProgressivoCassa(1, cassa, true)));
    return 0;
}

int claim(Database &db, const QStringList &args)
{
    TDmModificaTavolo dm(&db);
    dm.SetPostazione(args.at(0).toInt());
    const int tavolo = args.at(1).toInt();
    const int secondo = args.at(2).toInt();
    bool held = false;
    for (;;) {
        if (!held) {
            held = dm.BloccaTavolo(0, tavolo, secondo);
            say(held ? "CLAIMED" : "REFUSED");
        } else {
            held = !dm.SbloccaTavolo(0);
            say(held ? "ERROR release" : "RELEASED");
        }
        std::string line;
        if (!std::getline(std::cin, line)) {
            for (;;)
                QThread::sleep(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (!((mode == QLatin1String("hold") && args.size() == 7)
            || (mode == QLatin1String("number") && args.size() == 6)
            || (mode == QLatin1String("claim") && args.size() == 7))) {
        std::fprintf(stderr,
            "usage: modifica_tavolo_helper hold INI ALIAS TABLE KEY MS\n"
            "       modifica_tavolo_helper number INI ALIAS CASSA COUNT\n"
            "       modifica_tavolo_helper claim INI ALIAS CASSA TABLE SECOND\n");
        return 2;
    }
    try {
        Session::instance().setConfigFileName(args.at(2));
        Database db;
        db.open(args.at(3));
        const QStringList rest = args.mid(4);
        if (mode == QLatin1String("claim"))
            return claim(db, rest);
        return mode == QLatin1String("hold") ? hold(db, rest) : number(db, rest);
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
