/*
 * Turns the operator's choices into an ordered list of printer commands with their parameters; it
 * sends nothing itself and keeps no state between calls.
 */
#include "UtyScontriniReports.h"

#include "ElamiCatalogo.h"
#include "ElamiTipi.h"

using namespace ElamiCatalogo;

QList<UtyScontriniCommand> UtyScontriniCommands(const UtyScontriniChoice &c)
{
    QList<UtyScontriniCommand> out;
    // The management page returns from here, so fiscal choices still set are ignored. Two checked
    // reports with the reset on give two ecRapportoGestionaleZ commands, one per report code; none
    // checked gives an empty list, even with the reset on.
    if (c.managementPage) {
        const int command = c.resetCounters ? ecRapportoGestionaleZ : ecRapportoGestionaleX;
        for (const int report : c.reports)
            out.append({command, ManagementReportCode(report)});
        return out;
    }
    if (c.reportZ)
        out.append({ecRapportoFiscaleZ, QString()});
    if (c.reportDates) {
        // The kind: 0 progressive, 1 daily for the driver component; 1 and 2 in code lines.
        const QString parameter = c.fileExchange
            ? GetParametriComandoCodice(
                ecRapportoFiscaleDate, c.dateFrom, c.dateTo, QString::number(c.daily ? 2 : 1))
            : GetParametriComandoDiretto(
                ecRapportoFiscaleDate, c.dateFrom, c.dateTo, QString::number(c.daily ? 1 : 0));
        out.append({ecRapportoFiscaleDate, parameter});
    }
    if (c.reportNZ) {
        const QString parameter = c.fileExchange
            ? GetParametriComandoCodice(ecRapportoFiscaleNZ, c.nzFrom, c.nzTo)
            : GetParametriComandoDiretto(ecRapportoFiscaleNZ, c.nzFrom, c.nzTo);
        out.append({ecRapportoFiscaleNZ, parameter});
    }
    return out;
}
