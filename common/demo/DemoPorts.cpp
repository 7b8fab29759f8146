/*
 * Picks a pair of TCP ports for a demo venue and records it in a shared list file. take() holds a
 * lock while it reads the list, chooses and rewrites, so two runs cannot choose from the same
 * state. ofVenue() reads the pair from a venue's settings file, which outranks the list. freeNow()
 * probes the machine itself, for ports held by programs the list does not know.
 */
#include "DemoPorts.h"

#include "IniFile.h"
#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString ServerIni = QStringLiteral("Gorvik.ini");

[[noreturn]] void fail(const QString &message)
{
    throwFailure(QStringLiteral("DemoPorts"), QStringLiteral("take"), message);
}

// Gives a folder one spelling, so that the list holds one line per venue: /srv/demo/../demo/a/
// becomes /srv/demo/a. Symbolic links are not resolved.
QString venueKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// True when a server of this machine could listen on the port now.
bool freeNow(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return true;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Binding to all local addresses fails when a listener holds the port on even one of them. The
    // probe reserves nothing, as the socket is closed at once.
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

namespace DemoPorts {

QString defaultList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/posdemo/locali.txt");
}

bool ofVenue(const QString &folder, HandheldPorts *ports)
{
    const QString file = QDir(folder).filePath(ServerIni);
    if (!QFileInfo::exists(file))
        return false;
    const IniFile ini(file);
    ports->server = ini.readInteger(QStringLiteral("Palmare"), QStringLiteral("PortaTcp"), 4096);
    ports->client = ini.readInteger(QStringLiteral("Client"), QStringLiteral("PortClient"), 4097);
    return true;
}

HandheldPorts take(const QString &listFile, const QString &folder)
{
    if (!QDir().mkpath(QFileInfo(listFile).absolutePath()))
        fail(QStringLiteral("impossibile creare la cartella dell'elenco dei locali %1")
                 .arg(QFileInfo(listFile).absolutePath()));
    // Two venues made at the same time take their ports one after the other.
    QLockFile lock(listFile + QStringLiteral(".lock"));
    if (!lock.tryLock(30000))
        fail(QStringLiteral("l'elenco dei locali %1 è bloccato da un altro programma")
                 .arg(listFile));

    // One line a venue: its server port, its client port and its folder.
    const QString self = venueKey(folder);
    QList<QPair<HandheldPorts, QString>> venues;
    QSet<int> used;
    QFile in(listFile);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream text(&in);
        while (!text.atEnd()) {
            const QString line = text.readLine().trimmed();
            // The folder is all that follows the second space, so it may hold spaces: "4098 4099
            // /srv/my venue" gives /srv/my venue.
            const QString venue = line.section(QLatin1Char(' '), 2);
            HandheldPorts ports;
            ports.server = line.section(QLatin1Char(' '), 0, 0).toInt();
            ports.client = line.section(QLatin1Char(' '), 1, 1).toInt();
            // A venue whose folder is gone frees its ports; one being made (no server
            // settings yet) keeps the ports it took; the others use what their file says.
            if (venue.isEmpty() || venue == self || !QFileInfo(venue).isDir())
                continue;
            // Without a settings file this leaves ports as read from the line.
            ofVenue(venue, &ports);
            venues.append({ports, venue});
            used << ports.server << ports.client;
        }
    }

    HandheldPorts chosen;
    // A venue with settings keeps its ports untested: its own running server would make freeNow()
    // refuse them.
    if (!ofVenue(folder, &chosen)) {
        // With 4096 or 4097 taken the next try is 4098/4099; the last possible pair is
        // 65534/65535.
        for (chosen.server = 4096;; chosen.server += 2) {
            chosen.client = chosen.server + 1;
            if (chosen.client > 65535)
                fail(QStringLiteral("nessuna coppia di porte TCP libera per i palmari"));
            if (!used.contains(chosen.server) && !used.contains(chosen.client)
                && freeNow(chosen.server) && freeNow(chosen.client))
                break;
        }
    }
    venues.append({chosen, self});

    QSaveFile out(listFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        fail(QStringLiteral("impossibile scrivere l'elenco dei locali %1").arg(listFile));
    QTextStream text(&out);
    for (const auto &[ports, venue] : venues)
        text << ports.server << ' ' << ports.client << ' ' << venue << '\n';
    // The stream buffers its text, which must reach the file before commit() replaces the old
    // list. Until then the old list stays intact.
    text.flush();
    if (!out.commit())
        fail(QStringLiteral("impossibile scrivere l'elenco dei locali %1").arg(listFile));
    return chosen;
}

} // namespace DemoPorts
