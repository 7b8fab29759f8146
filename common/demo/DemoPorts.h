#pragma once

#include <QString>

// The TCP ports of a venue's handheld order server (gorvik, [Palmare] PortaTcp, also the
// port the handhelds are given) and of the table updates to the stations (zelvar,
// [Client] PortClient).
struct HandheldPorts {
    int server = 4096;
    int client = 4097;
};

// The demo venues made on this machine and the handheld ports each took, kept in a list
// file, so that two demo venues on one machine never share a server: one's stations
// would join the other's.
namespace DemoPorts {

// The machine's list of demo venues (in the user's data folder).
QString defaultList();

// The ports the venue in folder uses, from its Gorvik.ini; false when it has none.
bool ofVenue(const QString &folder, HandheldPorts *ports);

// The ports for the venue in folder, entered in the list file: the ones it has when it
// already has a Gorvik.ini, else the first pair from 4096/4097 on that no other venue of
// the list uses and nothing on this machine listens on. Venues of the list whose folder
// is gone free their ports. Throws std::runtime_error (Italian message).
HandheldPorts take(const QString &listFile, const QString &folder);

} // namespace DemoPorts
