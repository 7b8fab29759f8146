#include "SaleDocumentDevices.h"

#include "CustomerDisplay.h"
#include "PrinterPort.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"

SaleDocumentDevices::SaleDocumentDevices(Database &cuvo)
    : stampa(std::make_unique<TDmStampaVendita>(cuvo))
    , printers(std::make_unique<SaleDocPrinters>())
    , printer(std::make_unique<SaleDocumentPrinter>(*printers, *stampa))
    , displayPort(std::make_unique<PrinterPort>())
    , display(std::make_unique<CustomerDisplay>())
{
}

SaleDocumentDevices::~SaleDocumentDevices() = default;
