#pragma once

#include <memory>

class CustomerDisplay;
class Database;
class IniFile;
class PrinterPort;
class QString;
class ReportDevices;
class SaleDocPrinters;
class SaleDocumentPrinter;
class TDmStampaVendita;
struct ReportDestination;
struct TRpRicevutaInput;

// What a touch station prints its sale documents with: the sale reader over CUVORO, the
// printers' settings, the serial document printer over both, and the customer pole
// display with its port. The owner reads the settings from the back-office INI. The
// till's document output and the reprint own a set each, so that a reprint never
// disturbs a document of the sale going out at the same time.
struct SaleDocumentDevices {
    explicit SaleDocumentDevices(Database &cuvo);
    ~SaleDocumentDevices();

    // The page-printer receipt of the sale in `input`: layout "PERS1" the customised
    // receipt, any other the A5 receipt.
    void StampaRicevutaPagina(const QString &layout, const TRpRicevutaInput &input,
        const IniFile &backOfficeIni, ReportDevices &reports, const ReportDestination &destination);

    std::unique_ptr<TDmStampaVendita> stampa;
    std::unique_ptr<SaleDocPrinters> printers;
    std::unique_ptr<SaleDocumentPrinter> printer;
    std::unique_ptr<PrinterPort> displayPort;
    std::unique_ptr<CustomerDisplay> display;
};
