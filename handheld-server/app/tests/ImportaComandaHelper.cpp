// The handheld server's order import as a program of its own, for the tests of
// several sale stations on one venue: started with --dir VENUE_FOLDER (its
// Gorvik.ini, Cuvodesk.ini and dbengine.ini), it imports each line of stdin as
// the text of a handheld order and answers "IMPORTATA" or "ERRORE".
// At start it prints "PRONTO"; "ERROR <text>" when it cannot start.
#include "IniMessageDialog.h"
#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "TDmImportComande.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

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
    // The table-change messages go to a bus nobody listens to.
    QTemporaryDir bus;
    LocalBus::setFolder(bus.path());
    Registry::setMachineFolder(QDir(ProgramFolder::path()).filePath(QStringLiteral("registry")));
    SilentSink sink;
    SetIniMessageSink(&sink);
    try {
        ResetApplicationIni();
        TDmImportComande dm;
        say("PRONTO");
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString testo = QString::fromStdString(line).trimmed();
            if (testo.isEmpty())
                continue;
            say(dm.DoImportComande(QStringLiteral("TESSARO1"), testo) ? "IMPORTATA" : "ERRORE");
        }
        return 0;
    } catch (const std::exception &e) {
        say(QByteArray("ERROR ") + e.what());
        return 1;
    }
}
