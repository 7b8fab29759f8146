#pragma once

#include "ReportDocument.h"
#include "ReportOutput.h"

class QPrinter;

// Printing a report on the system's printers. Qt's printing support is built on Qt
// Widgets, so these live beside the preview window, outside the widget-free engine.
// Failures throw ReportError.
namespace ReportOutput {

// Prints on the system printer (a CUPS queue on Linux) of that name; an empty name is
// the default printer. A name that no installed printer has, or no default printer,
// is an error: nothing is printed.
void print(const ReportDocument &document, const QString &printerName, int copies = 1);
// Prints on a printer the caller set up (chosen in a print dialog, or writing to a
// file); its page range, when set, limits the pages.
void print(const ReportDocument &document, QPrinter &printer);

// Where a printer set up in a print dialog sends the pages: the PDF file when the
// operator chose to print to a file, else the chosen printer by name with its copies.
ReportDestination destinationOf(const QPrinter &printer);

// The names of the installed printers, and the default one (empty when none).
QStringList printerNames();
QString defaultPrinterName();

} // namespace ReportOutput
