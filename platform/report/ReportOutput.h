#pragma once

#include "ReportDocument.h"

class QPrinter;
class QWidget;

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

// Where a finished document goes: a PDF file, a printer or the preview. Failures throw
// ReportError.
namespace ReportOutput {

// Sends the document where the destination says; the preview is modal and returns when
// its window closes.
void send(const ReportDocument &document, const ReportDestination &destination,
    QWidget *parent = nullptr);

// Writes the document as a PDF file (replaced when it exists).
void writePdf(const ReportDocument &document, const QString &path);

// Prints on the system printer (a CUPS queue on Linux) of that name; an empty name is
// the default printer. A name that no installed printer has, or no default printer,
// is an error: nothing is printed.
void print(const ReportDocument &document, const QString &printerName, int copies = 1);
// Prints on a printer the caller set up (chosen in a print dialog, or writing to a
// file); its page range, when set, limits the pages.
void print(const ReportDocument &document, QPrinter &printer);

// The names of the installed printers, and the default one (empty when none).
QStringList printerNames();
QString defaultPrinterName();

} // namespace ReportOutput
