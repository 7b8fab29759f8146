#pragma once

#include "TDmStampaDocumento.h"

#include <functional>
#include <memory>

class Database;
class QtSerialPort;
class SaleDocPrinters;
class SaleDocumentPrinter;
class TDmStampaVendita;

// The touch program's document printers: receipts, invoices and bills as serial text
// documents on the document printer and the bill printer of the back-office INI,
// written a page at a time.
class TouchDocumentOutput : public SaleDocumentOutput {
public:
    explicit TouchDocumentOutput(Database &cuvo);
    ~TouchDocumentOutput() override;

    // The touch message box (kind, text).
    std::function<int(int, const QString &)> messaggio;

    bool DocumentPrinterConfigured() const override;
    bool BillPrinterConfigured() const override;
    void PrintSerialDocument(
        int numero, bool billPrinter, const QString &tipoConto, double restoBuono) override;
    void PrintPageReceipt(const QString &layout, int numero, const QString &tipoConto) override;
    void PrintA4Invoice(int numero) override;
    void OpenDrawerDocPrinter() override;
    bool Printing() const override;
    void ShowTotals(const QString &riga1, const QString &riga2) override;

private:
    Database &m_cuvo;
    std::unique_ptr<TDmStampaVendita> m_stampa;
    std::unique_ptr<SaleDocPrinters> m_printers;
    std::unique_ptr<SaleDocumentPrinter> m_printer;
    std::unique_ptr<QtSerialPort> m_docPort;
    std::unique_ptr<QtSerialPort> m_cpPort;
};
