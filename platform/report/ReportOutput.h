#pragma once

#include "ReportDocument.h"

// Where a report goes when it is run: a printer by name (empty: the default printer),
// a PDF file, or the preview window.
struct ReportDestination {
    enum class Kind { Printer, Pdf, Preview };

    Kind kind = Kind::Printer;
    QString printerName;
    QString pdfPath;
    int copies = 1;

    static ReportDestination defaultPrinter() { return {}; }
    static ReportDestination printer(const QString &name, int copies = 1)
    {
        return {Kind::Printer, name, {}, copies};
    }
    static ReportDestination pdf(const QString &path) { return {Kind::Pdf, {}, path, 1}; }
    static ReportDestination preview() { return {Kind::Preview, {}, {}, 1}; }
};

// The printers and the preview window. Qt's printing support is built on Qt Widgets,
// which the report engine and the data modules that run reports do not link: they reach
// both through this interface. Programs pass SystemReportDevices (platform_report_preview),
// tests a recorder.
class ReportDevices {
public:
    virtual ~ReportDevices() = default;
    // Prints on the printer of that name (empty: the default printer). A printer that
    // is not installed is a ReportError: nothing is printed.
    virtual void print(const ReportDocument &document, const QString &printerName, int copies) = 0;
    // Shows the document modally and returns when its window closes.
    virtual void preview(const ReportDocument &document) = 0;
};

// Where a finished document goes: a PDF file, or a printer or the preview through the
// devices. Failures throw ReportError. The printing functions are in ReportPrinting.h.
namespace ReportOutput {

// Sends the document where the destination says; the preview returns when its window
// closes.
void send(
    const ReportDocument &document, const ReportDestination &destination, ReportDevices &devices);

// Writes the document as a PDF file (replaced when it exists).
void writePdf(const ReportDocument &document, const QString &path);

} // namespace ReportOutput
