#pragma once

#include "DemoPorts.h"

#include <QString>

// The settings files beside the programs of the demo venue: the back-office INI
// (Cuvodesk.ini), the sale INI (Tessarino.ini), the handheld server's Gorvik.ini,
// the maintenance program's Rifolo.ini and the station launcher's Programmi.txt;
// and a cradled handheld (palmare/) for the handheld loader. Paths in them point
// into the venue folder. A file already there
// is left as it is, so a second run keeps the settings someone changed.
namespace DemoIniFiles {

// Writes the missing files into folder (absolute). fiscalSimulator: the sale's receipts
// go through the simulated fiscal printer (driver 8, exchange folder ElaManager), else as
// a command file into scontrini/. ports: the handheld server's. Throws std::runtime_error.
void write(const QString &folder, bool fiscalSimulator = false, const HandheldPorts &ports = {});
// The back-office and sale INI of another sale station of the venue in
// venueFolder: till cassa, tickets and documents to the venue's printers, receipts as
// the venue has them, no single-instance check (the first station may run on the same
// PC). Throws std::runtime_error.
void writeStation(const QString &folder, const QString &venueFolder, int cassa);

// The file a print sector's printer writes to, inside the venue folder.
QString sectorPrinterFile(const QString &folder, const QString &sectorName);
// The file the document printer (receipts, invoices) writes to, inside the venue folder.
QString documentPrinterFile(const QString &folder);
// True when the sale INI of the folder prints receipts through the simulated fiscal
// printer.
bool usesFiscalSimulator(const QString &folder);

} // namespace DemoIniFiles
