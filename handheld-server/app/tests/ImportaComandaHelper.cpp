// The handheld server's order import as a program of its own, for the tests of
// several sale stations on one venue: started with --dir VENUE_FOLDER (its
// Gorvik.ini, Cuvodesk.ini and dbengine.ini), it imports each line of stdin as
// the text of a handheld order and answers "IMPORTATA" or "ERRORE".
//
// Meanwhile it hears the sale stations' changes of tables as the server does
// (its window on the bus of POS_BUS_DIR, or on a bus of its own when that is not
// set, and the database's notices): the lines parked for a table a station lets
// go are replayed, and each table relayed is written as "RELAY <table>".
// At start it prints "PRONTO"; "ERROR <text>" when it cannot start.
#include "AscoltoTavoli.h"
#include "BusWindow.h"
#include "IniMessageDialog.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "TDmImportComande.h"
#include "TableChange.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

struct SilentSink : IniMessageSink {
    void showMessage(const QString &) override { }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Gorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Gorvik"));
    // Without the test's bus the table-change messages go to a bus nobody listens to.
    QTemporaryDir bus;
    if (qEnvironmentVariableIsEmpty("POS_BUS_DIR"))
        LocalBus::setFolder(bus.path());
    Registry::setMachineFolder(QDir(ProgramFolder::path()).filePath(QStringLiteral("registry")));
    SilentSink sink;
    try {
        // The server's INI files looked up first, their messages kept off the output.
        ProgramIni settings;
        settings.GetServerIni(&sink);
        settings.GetBackOfficeIni(&sink);
        Session session;
        TDmImportComande dm(session, settings);
        dm.setTableMessageId(TableChange::messageId());
        BusWindow finestra(TableChange::HandheldServerClass);
        AscoltoTavoli ascolto(dm);
        ascolto.Ascolta(finestra);
        ascolto.inviaClient = [](const QList<int> &tavoli) {
            for (int t : tavoli)
                say("RELAY " + QByteArray::number(t));
        };
        say("PRONTO");
        // The orders come from a reader of stdin; the event loop serves them in
        // turn with the stations' messages.
        std::thread lettore([&app, &dm] {
            std::string line;
            while (std::getline(std::cin, line)) {
                const QString testo = QString::fromStdString(line).trimmed();
                if (testo.isEmpty())
                    continue;
                QMetaObject::invokeMethod(
                    &app,
                    [&dm, testo] {
                        say(dm.DoImportComande(QStringLiteral("TESSARO1"), testo) ? "IMPORTATA"
                                                                                  : "ERRORE");
                    },
                    Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        });
        const int code = QApplication::exec();
        lettore.join();
        return code;
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
