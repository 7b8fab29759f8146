/*
 * Builds the objects that a set of sale printing devices consists of and picks the report for a
 * page receipt.
 */
#include "SaleDocumentDevices.h"

#include "CustomerDisplay.h"
#include "PrinterPort.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"
#include "TRpRicevutaA5.h"
#include "TRpRicevutaPers1.h"

#include <QString>

// The members are created in the order the header declares them; stampa and printers must stay
// ahead of printer, which is built from both.
SaleDocumentDevices::SaleDocumentDevices(Database &cuvo)
    : stampa(std::make_unique<TDmStampaVendita>(cuvo))
    , printers(std::make_unique<SaleDocPrinters>())
    , printer(std::make_unique<SaleDocumentPrinter>(*printers, *stampa))
    , displayPort(std::make_unique<PrinterPort>())
    , display(std::make_unique<CustomerDisplay>())
{
}

SaleDocumentDevices::~SaleDocumentDevices() = default;

void SaleDocumentDevices::StampaRicevutaPagina(const QString &layout, const TRpRicevutaInput &input,
    const IniFile &backOfficeIni, ReportDevices &reports, const ReportDestination &destination)
{
    // The comparison is exact: "pers1" would give the A5 receipt, so callers pass the name in
    // capitals.
    if (layout == QLatin1String("PERS1"))
        StampaRicevutaPers1(*stampa, input, backOfficeIni, reports, destination);
    else
        StampaRicevutaA5(*stampa, input, backOfficeIni, reports, destination);
}
