// A second program for the event-log writer tests.
//   write INI ALIAS CASSA COUNT   prints "READY", waits for a line on stdin, then appends
//                                 COUNT rows of till CASSA and prints each row's ID, one a line
//   hold INI ALIAS ID MS          inserts the row ID in a transaction, prints "HELD", keeps
//                                 the transaction open MS ms, commits, prints "COMMITTED"
// Prints "ERROR <text>" on failure.
#include "Database.h"
#include "MLogWriter.h"
#include "RowWrite.h"
#include "Session.h"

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
int write(Database &db, const QStringList &args)
{
    const int cassa = args.at(0).toInt();
    const int count = args.at(1).toInt();
    say("READY");
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i) {
        MLogWriter::Row row;
        row.cassa = cassa;
        row.procedura = QStringLiteral("Helper");
        row.message = QStringLiteral("riga %1").arg(i);
        say(QByteArray::number(MLogWriter::Append(db, row)));
    }
    return 0;
}

int hold(Database &db, const QStringList &args)
{
    db.startTransaction();
    RowWrite::insertRow(db, QStringLiteral("M_LOG"),
        {{QStringLiteral("ID"), args.at(0).toInt()},
            {QStringLiteral("DD_MESSAGGIO"), QStringLiteral("dall'altra postazione")}});
    say("HELD");
    QThread::msleep(args.at(1).toULong());
    db.commit();
    say("COMMITTED");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (args.size() != 6 || (mode != QLatin1String("write") && mode != QLatin1String("hold"))) {
        std::fprintf(stderr,
            "usage: mlog_writer_helper write INI ALIAS CASSA COUNT\n"
            "       mlog_writer_helper hold INI ALIAS ID MS\n");
        return 2;
    }
    try {
        Session::instance().setConfigFileName(args.at(2));
        Database db;
        db.open(args.at(3));
        const QStringList rest = args.mid(4);
        return mode == QLatin1String("write") ? write(db, rest) : hold(db, rest);
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
