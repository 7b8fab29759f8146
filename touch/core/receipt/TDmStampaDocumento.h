#pragma once

#include "TouchMessageKind.h"

#include <QObject>
#include <QString>
#include <functional>

class TDmScontrinoFile;
class TScontrino;
struct ReceiptSale;

// The fiscal receipt window and its fiscal-printer component, as the document output
// uses them. Absent (nullptr) when the window was not created.
class FiscalReceiptWindow {
public:
    virtual ~FiscalReceiptWindow() = default;
    // Prints the receipt; throws when the fiscal layer fails.
    virtual void StampaScontrinoElami(TScontrino &scontrino) = 0;
    // A direct command (0 opens the drawer, 14 the customer display); the driver's result.
    virtual int InviaComandoDiretto(int comando, const QString &parametro) = 0;
    // Characters per line of the printer.
    virtual int CaratteriPerRiga() const = 0;
};

// The serial text printers, the page reports and the pole display, as the document
// output uses them; the program wires them to the sale-document printer and reports.
class SaleDocumentOutput {
public:
    virtual ~SaleDocumentOutput() = default;
    virtual bool DocumentPrinterConfigured() const = 0;
    virtual bool BillPrinterConfigured() const = 0;
    // The serial document of the sale on the bill printer (billPrinter) or the document
    // printer; returns at once, the pages follow on the printer's timer.
    virtual void PrintSerialDocument(
        int numero, bool billPrinter, const QString &tipoConto, double restoBuono)
        = 0;
    // Page-printer receipt: "A5" or "PERS1".
    virtual void PrintPageReceipt(const QString &layout, int numero, const QString &tipoConto) = 0;
    virtual void PrintA4Invoice(int numero) = 0;
    // The document printer's drawer code.
    virtual void OpenDrawerDocPrinter() = 0;
    // A serial document or voucher run is still going out.
    virtual bool Printing() const = 0;
    // The totals on the pole display (empty lines: nothing configured).
    virtual void ShowTotals(const QString &riga1, const QString &riga2) = 0;
};

// Puts the document of a registered sale out on the device that fits its kind and the
// receipt driver: the fiscal receipt through the fiscal-printer layer (driver 8) or the
// receipt command file, a test bill as non-fiscal text on the register or on the bill
// printer, receipts and invoices on the document printer or a page printer; opens the
// cash drawer. Runs after the sale's transaction committed.
class TDmStampaDocumento : public QObject {
    Q_OBJECT
public:
    TDmStampaDocumento(
        TDmScontrinoFile &file, SaleDocumentOutput &output, QObject *parent = nullptr);

    // The fiscal receipt window; nullptr when it does not exist.
    void SetFiscalWindow(FiscalReceiptWindow *window) { m_window = window; }
    // The touch message box (kind, text) -> modal result.
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> ShowMessage;
    // The pause after a document (ms; tests set 0).
    int PausaDopoDocumentoMs = 500;

    void StampaDocumento(int numero, const QString &tipo, bool preConto, double restoBuono,
        const QString &tipoConto);
    void StampaScontrinoELA(int numero);
    void StampaContoSuRegistratore(int numero);
    void StampaDocumentoCom(int numero, const QString &tipoConto, double restoBuono);
    // 1: the document printer's drawer; 2: the fiscal device's (or the drawer command file).
    void ApriCassetto(int tipo);

    bool StampaScontrinoInCorso() const { return m_scontrinoInCorso; }

    // The builders of the fiscal layer's receipts (for the output and tests).
    void RiempiScontrinoFiscale(const ReceiptSale &vendita, TScontrino &scontrino) const;
    void RiempiContoNonFiscale(
        const ReceiptSale &vendita, int larghezza, TScontrino &scontrino) const;

private:
    ModalResult messaggio(TouchMessageKind kind, const QString &text);

    TDmScontrinoFile &m_file;
    SaleDocumentOutput &m_output;
    FiscalReceiptWindow *m_window = nullptr;
    bool m_scontrinoInCorso = false;
};
