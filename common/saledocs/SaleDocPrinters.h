#pragma once

#include "PrinterSettings.h"

class Database;
class IniFile;
class QString;
class QTimer;
class SerialPort;

// The two text printers of the sale documents.
enum class DocPrinter { Documents, Bill };

// The two kinds of serial component a printer is driven through: timed (a document is
// sent one line per timer tick) or synchronous (a page at a time). Each reads a few INI
// texts its own way.
enum class PortKind { Timed, Synchronous };

// Writes a text on a port (the serial receipt printer of [Scontrino]); the port's result.
[[nodiscard]] bool SendSlipText(const QString &text, SerialPort &port);

// Settings of the document printers, loaded once when the module that prints is
// created: one record per printer and the working copy the document being built reads,
// with two program-wide values beside them.
//
// A printer whose model (CodStampante) has no Stampanti row is not configured: its
// record says so (configurationError) and a document for it is refused with that
// text; start-up goes on.
class SaleDocPrinters {
public:
    PrinterSettings &docPrinter() { return m_doc; }
    PrinterSettings &cpPrinter() { return m_cp; }
    const PrinterSettings &docPrinter() const { return m_doc; }
    const PrinterSettings &cpPrinter() const { return m_cp; }
    PrinterSettings &printer(DocPrinter which)
    {
        return which == DocPrinter::Documents ? m_doc : m_cp;
    }
    // The settings of the document being built.
    const PrinterSettings &working() const { return m_working; }

    // [Personalizzazioni] ClienteBuono: the customer of vouchers.
    int ClienteBuono = 0;
    // [Vendita] AliquotaUnica: one VAT rate per document.
    bool AliquotaUnica = true;

    // [Stampe documenti vendita], ClienteBuono and AliquotaUnica; the model's codes; the
    // port prepared (not opened). port may be null.
    void LoadDocPrinterSettings(const IniFile &ini, SerialPort *port, Database &db);
    void LoadDocPrinterSettingsComPort(const IniFile &ini, SerialPort *port, Database &db);
    // [Stampe vendita CP], without DistImpon and the two title switches.
    void LoadCPPrinterSettings(const IniFile &ini, SerialPort *port, Database &db);
    void LoadCPPrinterSettingsComPort(const IniFile &ini, SerialPort *port, Database &db);

    // The model row's codes and pacing interval into the printer's record; a missing row
    // empties the codes and marks the printer not configured.
    void LoadPrinterCodes(int model, Database &db, DocPrinter which);
    // Closes the port and gives it the printer's settings; the ready flag.
    bool ApplyPortSettings(SerialPort &port, DocPrinter which, PortKind kind);

    // Stop the timer; its interval becomes the printer's pacing interval.
    void ResetDocPrintTimer(QTimer &timer) const;
    void ResetCPPrintTimer(QTimer &timer) const;
    bool DocPrinterReady() const { return m_doc.ready; }
    bool CPPrinterReady() const { return m_cp.ready; }

    // The printer's record becomes the working copy.
    void UsePrinterSettings(DocPrinter which);

    // Opens the port when closed and sends the documents printer's cash-drawer code (when
    // it has one); the port stays open. Throws std::runtime_error when the code cannot be
    // sent or the printer is not configured.
    void OpenDrawerDocPrinter(SerialPort &port);

private:
    void load(const IniFile &ini, SerialPort *port, Database &db, DocPrinter which, PortKind kind);

    PrinterSettings m_doc;
    PrinterSettings m_cp;
    PrinterSettings m_working;
};
