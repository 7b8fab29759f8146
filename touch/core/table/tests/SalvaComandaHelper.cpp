// A second touch program that saves a table's open order, for the crash tests.
//   INI PRIVDIR TAVOLO STOP   loads the table's open order, adds Birra x2 with the
//                             message "Poi secondi" and 4 covers, raises IMPORTO by 20 and
//                             saves it. When the save has written its line number STOP it
//                             prints "PAUSED <line>" and waits for a line on stdin (the
//                             test kills it there, or lets it go on); STOP 0 never stops.
//                             Prints "SAVED <operation> <table state>" at the end.
// Prints "ERROR <text>" on failure.
#include "Database.h"
#include "DatabaseSchema.h"
#include "OrderTestDb.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: salva_comanda_helper INI PRIVDIR TAVOLO STOP\n");
        return 2;
    }
    try {
        Session::instance().setConfigFileName(args.at(1));
        Session::instance().setPrivateDir(args.at(2));
        const int tavolo = args.at(3).toInt();
        const int stop = args.at(4).toInt();
        Database touch, cuvo, prova, temp;
        touch.open(QLatin1String(Alias::Tap));
        cuvo.open(QLatin1String(Alias::Mat));
        prova.open(QLatin1String(Alias::Prova));
        openTempDatabase(temp);
        FixedOrderSettings settings;
        ScriptedOrderUi ui;
        TDmTouchLookup lookup(&cuvo, settings);
        TDmTouchTables dm({&touch, &cuvo, &temp, &prova}, lookup, settings, ui);
        TDmModificaTavolo numeri(&cuvo);
        TDmOpenOrder store(dm, lookup, cuvo, numeri, settings.cassa);
        store.cameriereTav1000 = [] { return 0; };
        store.gestionePunti = [] { return false; };
        store.rigaSalvata = [stop](int riga) {
            if (riga != stop)
                return;
            say("PAUSED " + QByteArray::number(riga));
            std::string line;
            std::getline(std::cin, line);
        };

        TFieldsVenditat bill;
        int course = 0;
        bool modified = false;
        store.CaricaComandaTavolo(bill, course, tavolo, modified);
        const QDateTime now = QDateTime::currentDateTime();
        dm.AggiungiElemento(QStringLiteral("2"), QStringLiteral("N"), {}, 1, 2, 4.0, 22, 1, 0,
            course, false, now, 8, 0, {}, 0);
        dm.AggiungiElemento(QStringLiteral("21"), QStringLiteral("N"), {}, 3, 0, 0, 0, 0, 0, course,
            false, now, 0, 0, {}, 0);
        dm.AggiungiElemento(QStringLiteral("3"), QStringLiteral("N"), {}, 1, 4, 1.5, 10, 1, 0,
            course, false, now, 8, 0, {}, 0);
        bill.IMPORTO += 20;
        QString stato;
        store.SalvaComanda(bill, tavolo, stato, false, false);
        say("SAVED " + QByteArray::number(bill.PROGRESSIVO) + ' ' + stato.toLatin1());
        return 0;
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
