/*
 * Paints a document's pages on a printer and answers questions about the installed printers. The
 * version that takes a name finds the printer, sets copies and title, and hands over to the
 * version that takes a QPrinter, where the painting is started.
 */
#include "ReportPrinting.h"

#include "ReportError.h"
#include "ReportPainter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ReportOutput {

void print(const ReportDocument &document, QPrinter &printer)
{
    // Item positions already include the page margins, so the origin must be the corner of the
    // paper, not that of the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(document));
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);

    int from = 0;
    int to = document.pageCount() - 1;
    // The printer counts pages from 1, the document from 0: a range of 2 to 3 becomes 1 to 2. A
    // last page of 0 means up to the end.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(from, printer.fromPage() - 1);
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    // Catches a document without pages (0 > -1) and a range beyond its end, before a print job is
    // begun.
    if (from > to)
        return;

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw ReportError(QStringLiteral("ReportOutput.print: impossibile avviare la stampa su %1")
                              .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                   : printer.printerName()));
    }
    // The scale is dots per millimetre; 600 dpi gives about 23.6.
    paintReportPages(painter, printer, document, from, to, printer.resolution() / 25.4);
    painter.end();
}

void print(const ReportDocument &document, const QString &printerName, int copies)
{
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        throw ReportError(printerName.isEmpty()
                ? QStringLiteral("ReportOutput.print: nessuna stampante predefinita")
                : QStringLiteral("ReportOutput.print: stampante \"%1\" non trovata")
                      .arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(qMax(1, copies));
    printer.setDocName(document.title);
    print(document, printer);
}

ReportDestination destinationOf(const QPrinter &printer)
{
    // A printer's format is PDF on a system without printers too; the file name is what
    // the dialog's "print to file" sets.
    if (!printer.outputFileName().isEmpty())
        return ReportDestination::pdf(printer.outputFileName());
    return ReportDestination::printer(printer.printerName(), qMax(1, printer.copyCount()));
}

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace ReportOutput
