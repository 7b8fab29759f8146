#pragma once

#include "ReportDocument.h"

class QPrinter;

// Where a finished document goes: a PDF file or a printer. Failures throw ReportError.
namespace ReportOutput {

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
