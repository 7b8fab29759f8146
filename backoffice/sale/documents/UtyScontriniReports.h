#pragma once

#include <QList>
#include <QString>

// The reports the receipt utility sends for the operator's choices, in order: on the
// fiscal page the Z report, the report between two dates and the one between two Z
// numbers; on the management page one management report per checked report, Z (counters
// reset) when "Azzera contatori" is on, else X. The date report's kind and parameter
// forms follow the driver: XML elements (driver component) or code lines (file
// exchange).
struct UtyScontriniChoice {
    bool fileExchange = false;
    bool managementPage = false;
    bool reportZ = false;
    bool reportDates = false;
    QString dateFrom; // "dd/mm/yyyy", as shown
    QString dateTo;
    bool daily = false; // "Giornaliero", else "Progressivo"
    bool reportNZ = false;
    QString nzFrom;
    QString nzTo;
    bool resetCounters = false;
    QList<int> reports; // checked management reports, in list order
};

struct UtyScontriniCommand {
    int command = 0;
    QString parameter;
    bool operator==(const UtyScontriniCommand &) const = default;
};

// Raises, with the catalogue's text, on a value that cannot go into a code line.
QList<UtyScontriniCommand> UtyScontriniCommands(const UtyScontriniChoice &choice);
