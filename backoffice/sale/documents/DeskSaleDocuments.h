#pragma once

#include "DeskSaleDocumentLayout.h"
#include "SaleDocPrinters.h"

#include <QObject>
#include <functional>
#include <memory>
#include <utility>

class Database;
class Dataset;
class IniFile;
class QTimer;
class SaleDocumentPrinter;
class SerialPort;
class TDmStampaVendita;

namespace desk {

// The back office's sale documents on its two text printers, [Stampe documenti vendita]
// (receipts and invoices) and [Stampe vendita CP] (bills): the shared engine
// (SaleDocPrinters, SaleDocumentPrinter) with the back office's layout, its settings
// rules and its counters of receipts (Tab_numr) and invoices (Tab_numf).
//
// Settings rules of the back office: both printers default to the port "COM1", the
// fiscal-document request on bills is off unless set, and the column heads, the
// unit-price column and the time of day follow the documents printer whichever printer
// prints. Counter errors raise std::runtime_error with the Italian text.
class DeskSaleDocuments : public QObject {
    Q_OBJECT
public:
    explicit DeskSaleDocuments(Database &cuvo, QObject *parent = nullptr);
    ~DeskSaleDocuments() override;

    Database &database() const { return m_db; }
    TDmStampaVendita &module() { return *m_module; }
    SaleDocPrinters &printers() { return m_printers; }
    SaleDocumentPrinter &printer() { return *m_printer; }
    DeskSaleDocumentLayout &layout() { return *m_layout; }

    // port may be null (the printer's record only).
    void LoadDocPrinterSettings(const IniFile &ini, SerialPort *port);
    void LoadCPPrinterSettings(const IniFile &ini, SerialPort *port);

    // The document of a closed sale's part (Venditat PROGRESSIVO, FRAZIONAMENTO) and its
    // lines, opened through the module; throws when the part is missing.
    SaleDocumentInput SaleInput(int progressivo, int part);
    // The document's text with the caller's switches, without printing it.
    QStringList DocumentText(const SaleDocumentInput &input, const DeskDocumentSwitches &switches);

    // Builds the document with the caller's switches and starts its paced printing.
    void PrintSaleDocument(const SaleDocumentInput &input, const DeskDocumentSwitches &switches,
        SerialPort &port, QTimer &timer);

    // The invoice database ([Database] DBName), where the customer-invoice numerator that
    // sale invoices share under one numbering is; the main database when not set.
    void setInvoiceDatabase(std::function<Database *()> invoices)
    {
        m_invoiceDatabase = std::move(invoices);
    }

    // "RI" and "FA": the next number of the counter (1 on an empty counter); another
    // type gives 0 and changes nothing.
    int NextDocumentNumber(const QString &type);
    // Nothing for a negative value; another type than "RI" and "FA" raises.
    void SetProgDocumento(const QString &type, int value);
    int GetProgDocumento(const QString &type);

    // The operation (PROGRESSIVO, FRAZIONAMENTO) found in the operations dataset (over
    // Venditat) is marked printed in Venditat: DOCUMENTOSTAMPATO "S", its number from the
    // counter of its type, DATAEMISSIONEDOC now, NR_OPNONSTAMPATE 0, in one transaction.
    // The dataset keeps its rows (a batch goes on through them); the caller refreshes it
    // to show the new values. status receives the status text. False when the operation
    // is not in the dataset.
    bool MarkReceiptPrinted(
        int progressivo, int frazionamento, Dataset &operations, QString *status = nullptr);
    // "Stampa Ricevuta Nr. " + number + " in corso...".
    static QString PrintingStatus(int number);

private:
    void applyDeskRules(const IniFile &ini, DocPrinter which);
    QString counterTable(const QString &type, const char *operation) const;

    Database &m_db;
    std::function<Database *()> m_invoiceDatabase;
    std::unique_ptr<TDmStampaVendita> m_module;
    SaleDocPrinters m_printers;
    std::unique_ptr<SaleDocumentPrinter> m_printer;
    DeskSaleDocumentLayout *m_layout = nullptr;
};

} // namespace desk
