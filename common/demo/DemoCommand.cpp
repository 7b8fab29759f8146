/*
 * Turns the command line into either a till station or a whole demo venue, and reports the outcome
 * as an exit code with text on out or err. For a venue, the database and handheld ports are set on
 * the DemoVenue first, then create() runs, and the summary is printed only if that succeeds.
 * Exceptions derived from std::exception that are thrown while creating become a message and code
 * 2.
 */
#include "DemoCommand.h"

#include "DemoData.h"
#include "DemoPorts.h"
#include "DemoStation.h"
#include "DemoVenue.h"

#include <stdexcept>

int runDemoCommand(
    const QStringList &arguments, QTextStream &out, QTextStream &err, const QString &venueList)
{
    const QString usage
        = QStringLiteral("Uso: posdemo CARTELLA [--postgres HOST PORTA DATABASE UTENTE]\n"
                         "     posdemo CARTELLA --stazione LOCALE CASSA\n");
    // Tested before the venue forms, whose check below accepts only one or six arguments and would
    // answer this one with the usage text.
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--stazione")) {
        bool ok = false;
        const int cassa = arguments[3].toInt(&ok);
        // A till that isn't a number is passed on as 0.
        DemoStation station(arguments[0], arguments[2], ok ? cassa : 0);
        try {
            station.create();
        } catch (const std::exception &e) {
            err << QString::fromUtf8(e.what()) << '\n';
            return 2;
        }
        out << QStringLiteral("Postazione della cassa %1 pronta in %2\n")
                   .arg(cassa)
                   .arg(station.folder());
        return 0;
    }
    if (arguments.size() != 1
        && !(arguments.size() == 6 && arguments[1] == QLatin1String("--postgres"))) {
        err << usage;
        return 2;
    }
    DemoVenue venue(arguments[0]);
    // The venue a newcomer runs prints its receipts on the simulated fiscal printer that
    // scripts/run starts beside the programs.
    venue.useFiscalSimulator();
    if (arguments.size() == 6) {
        bool ok = false;
        const int port = arguments[3].toInt(&ok);
        // Checked before anything is created, so a mistyped port ends here with code 2.
        if (!ok || port <= 0 || port > 65535) {
            err << QStringLiteral("Porta non valida: %1\n").arg(arguments[3]) << usage;
            return 2;
        }
        venue.usePostgres(arguments[2], port, arguments[4], arguments[5]);
    }
    // Declared outside the try block because the closing message still needs both port numbers.
    HandheldPorts ports;
    try {
        // The handheld server listens where no other demo venue of this machine does.
        ports = DemoPorts::take(venueList, arguments[0]);
        venue.useHandheldPorts(ports);
        venue.create();
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 2;
    }
    out << QStringLiteral("Locale dimostrativo pronto in %1\n").arg(venue.folder());
    // Lists what create() added; an empty report means the data was already there, which is said
    // explicitly and still counts as success.
    for (const QString &line : venue.report())
        out << "  " << line << '\n';
    if (venue.report().isEmpty())
        out << QStringLiteral("  nessuna riga aggiunta: i dati c'erano già\n");
    out << QStringLiteral("Accessi dimostrativi (login / password):\n");
    // The same list fills the UTENTI rows in DemoData, where the passwords are stored through
    // PasswordHash::make, so a change there reaches both.
    for (const DemoLogin &l : demoLogins())
        out << "  " << l.login << " / " << l.password << " (" << l.userName << ")\n";
    out << QStringLiteral(
        "Porte TCP dei palmari: %1 (server gorvik, Gorvik.ini [Palmare] PortaTcp), "
        "%2 (aggiornamento delle postazioni, [Client] PortClient)\n")
               .arg(ports.server)
               .arg(ports.client);
    return 0;
}
