// A touch sale station for the tests of several stations on one venue: started with
// --dir STATION_FOLDER, it starts as the program does (the station's private directory,
// its databases by alias, the order, open-order and lock modules with its till) and then
// takes commands on stdin, one a line, answering one line each:
//   apri T            claims table T and loads its open order: "APERTO <lines>", or
//                     "OCCUPATO" when the lock is refused
//   aggiungi A Q P    adds article A, quantity Q, unit price P: "OK <lines>"
//   salva             saves the order and releases the table: "SALVATO <operation>"
// At start it prints "PRONTO <till> <temporary database file>". "ERROR <text>" on failure.
#include "Database.h"
#include "OrderRecords.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TDbFailOver.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "TouchTableLock.h"
#include "UApplication.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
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
    ProgramFolder::init(app.arguments(), QStringLiteral("Tessarino"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    try {
        ResetApplicationIni();
        SetSessionPrivateDir(TouchIni::GetPrivateDir());
        TDmDatabase databases;
        Database *cuvo = databases.DbCuvo();
        TouchIniOrderSettings settings;
        ScriptedOrderUi ui;
        const int cassa = settings.Cassa();
        TDmTouchLookup lookup(cuvo, settings);
        TDmTouchTables tables(
            {databases.DbTouch(), cuvo, databases.DbCuvoTemp(), databases.DbCuvoProva()}, lookup,
            settings, ui);
        TDmModificaTavolo numeri(cuvo);
        numeri.SetPostazione(cassa);
        TDmOpenOrder store(tables, lookup, *cuvo, numeri, cassa);
        tables.SetOrderStore(&store);
        TouchTableLock lock(numeri);
        say("PRONTO " + QByteArray::number(cassa) + ' '
            + databases.DbCuvoTemp()->filePath().toUtf8());

        const auto righe = [&tables] {
            tables.TtMComandaTouch().refresh();
            return QByteArray::number(tables.TtMComandaTouch().recordCount());
        };
        TFieldsVenditat bill;
        int course = 0;
        int tavolo = 0;
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList cmd
                = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cmd.isEmpty())
                continue;
            try {
                if (cmd.at(0) == QLatin1String("apri") && cmd.size() == 2) {
                    if (!lock.BloccaTavolo(cmd.at(1).toInt())) {
                        say("OCCUPATO");
                        continue;
                    }
                    tavolo = cmd.at(1).toInt();
                    bill = TFieldsVenditat();
                    bool modified = false;
                    store.CaricaComandaTavolo(bill, course, tavolo, modified);
                    say("APERTO " + righe());
                } else if (cmd.at(0) == QLatin1String("aggiungi") && cmd.size() == 4) {
                    const double qta = cmd.at(2).toDouble();
                    const double prezzo = cmd.at(3).toDouble();
                    tables.AggiungiElemento(cmd.at(1), QStringLiteral("N"), {}, 1, qta, prezzo, 10,
                        1, 0, course, false, QDateTime::currentDateTime(), 1, 0, {}, 0);
                    bill.IMPORTO += qta * prezzo;
                    say("OK " + righe());
                } else if (cmd.at(0) == QLatin1String("salva")) {
                    QString stato;
                    store.SalvaComanda(bill, tavolo, stato, false, false);
                    if (!lock.SbloccaTavolo())
                        throw std::runtime_error("sblocco del tavolo non riuscito");
                    say("SALVATO " + QByteArray::number(bill.PROGRESSIVO));
                } else {
                    say("ERROR comando sconosciuto: " + QByteArray::fromStdString(line));
                }
            } catch (const std::exception &e) {
                say(QByteArray("ERROR ") + e.what());
            }
        }
        return 0;
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
