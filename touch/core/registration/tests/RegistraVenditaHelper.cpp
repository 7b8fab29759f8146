// A second touch program for the registration tests.
//   INI PRIVDIR CASSA COUNT   prints "READY", waits for a line on stdin, then registers
//                             COUNT counter sales (one article, a receipt) on till CASSA
//                             and prints "<sale number> <receipt number>" for each
// Prints "ERROR <text>" on failure.
#include "Database.h"
#include "DatabaseSchema.h"
#include "FixedRegistrationSettings.h"
#include "OrderTestDb.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TDmSondeo.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Flushed at every line: output to a pipe is buffered in blocks, and a parent waiting for "READY"
// would otherwise wait for a line that never leaves this process.
void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists, because Qt chooses its platform plugin while
    // constructing it. No display is needed this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Five counts the program name, so four real arguments are required. A usage error ends with
    // 2, a failure at work with 1.
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: registra_vendita_helper INI PRIVDIR CASSA COUNT\n");
        return 2;
    }
    try {
        // The configuration has to be in place before the databases are opened below.
        Session::instance().setConfigFileName(args.at(1));
        Session::instance().setPrivateDir(args.at(2));
        const int cassa = args.at(3).toInt();
        const int count = args.at(4).toInt();
        // Declared ahead of the units that refer to them, so they are destroyed after those units.
        Database touch, cuvo, prova, temp;
        touch.open(QLatin1String(Alias::Tap));
        cuvo.open(QLatin1String(Alias::Mat));
        prova.open(QLatin1String(Alias::Prova));
        openTempDatabase(temp);
        FixedOrderSettings orderSettings;
        orderSettings.cassa = cassa;
        ScriptedOrderUi ui;
        TDmTouchLookup lookup(&cuvo, orderSettings);
        TDmTouchTables dm({&touch, &cuvo, &temp, &prova}, lookup, orderSettings, ui);
        TDmModificaTavolo numeri(&cuvo);
        TDmOpenOrder store(dm, lookup, cuvo, numeri, cassa);
        TDmSondeo sondeo(prova, false);
        FixedRegistrationSettings settings;
        settings.gestioneSale = false;
        TDmRegistraVendita reg(dm, lookup, store, sondeo, settings, ui);
        // Everything is open by now. The pause lets the parent get several helpers ready and then
        // release them together, so that their sales really overlap.
        say("READY");
        std::string go;
        std::getline(std::cin, go);
        for (int i = 0; i < count; ++i) {
            // Empties the order of the previous round, so each sale has exactly one article.
            dm.SvuotaComanda();
            int course = 0;
            dm.AggiungiElemento(QStringLiteral("1"), QStringLiteral("N"), {}, 1, 1, 6, 10, 1, 0,
                course, false, QDateTime::currentDateTime(), 0, 0, {}, 0);
            TFieldsVenditat bill;
            InitFieldsVenditat(bill, false);
            bill.TIPODOCUMENTO = QStringLiteral("RI");
            bill.IMPORTO = 6;
            bill.IMPORTONETTO = 6;
            reg.ChiusuraOperazioneNorm(false, false, 0, bill, 0, QString());
            QString tipo;
            // The close has stored the new sale number in bill.PROGRESSIVO, and the receipt number
            // is looked up with it.
            const int ricevuta = reg.GetNumeroDocumento(bill.PROGRESSIVO, tipo);
            say(QByteArray::number(bill.PROGRESSIVO) + ' ' + QByteArray::number(ricevuta));
        }
        return 0;
    } catch (const std::exception &e) {
        // Errors go to standard output, where the parent is already reading.
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
