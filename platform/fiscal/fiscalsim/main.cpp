// fiscalsim: runs the simulated fiscal printer on a driver folder, beside the programs
// that print through it. Stops cleanly on SIGTERM or SIGINT.
#include "FiscalPrinterSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handler writes to end 1 and the event loop watches end 0. Global, because a signal handler
// is given nothing but the signal number.
int signalPipe[2];
// Only async-signal-safe calls are allowed here. write() is one, QCoreApplication::quit() is not,
// so the handler just sends a byte and the event loop does the quitting.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fiscalsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stampante fiscale simulata"));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("cartella"), QStringLiteral("Cartella di scambio del driver fiscale"));
    const QCommandLineOption roll(QStringLiteral("stampa"),
        QStringLiteral("File in cui ogni documento stampato viene aggiunto come sul rotolo"),
        QStringLiteral("file"));
    parser.addOption(roll);
    parser.process(app);
    // showHelp() ends the process with code 1, so the code below can count on exactly one
    // argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    const QString folder = QDir(parser.positionalArguments().first()).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "fiscalsim: impossibile creare la cartella %s\n", qPrintable(folder));
        return 1;
    }

    // Must succeed before the handlers are installed, as they write to it. A signal that comes
    // before exec() leaves its byte waiting, and the program quits once the loop runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    try {
        // Created after the application, whose event loop drives its timer, and destroyed on
        // leaving the block, after exec() has returned.
        FiscalPrinterSimulator printer(folder);
        const QString rollFile = parser.value(roll);
        QObject::connect(
            &printer, &FiscalPrinterSimulator::documentPrinted, [&printer, rollFile](int number) {
                std::printf("fiscalsim: documento stampato, numero %d\n", number);
                // Flushed at once, since output to a pipe or a file would otherwise stay in the
                // buffer.
                std::fflush(stdout);
                // Without the "stampa" option only the line above is printed.
                if (rollFile.isEmpty() || printer.journal().receipts().isEmpty())
                    return;
                QFile file(rollFile);
                const QByteArray text
                    = FiscalReceiptText(printer.journal().receipts().last()).toUtf8();
                if (!file.open(QIODevice::Append) || file.write(text) != text.size())
                    std::fprintf(
                        stderr, "fiscalsim: impossibile scrivere %s\n", qPrintable(rollFile));
            });
        // Started after the connection is made, so no document goes unreported.
        printer.start();
        std::printf("fiscalsim: in ascolto su %s\n", qPrintable(folder));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "fiscalsim: %s\n", e.what());
        return 1;
    }
}
