/*
 * Routes a finished document to its destination: send() hands printer and preview jobs to the
 * devices it is given, and PDF jobs to writePdf(), which paints the pages into a file with the
 * shared page painter.
 */
#include "ReportOutput.h"

#include "ReportError.h"
#include "ReportPainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace ReportOutput {

void writePdf(const ReportDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw ReportError(
            QStringLiteral("ReportOutput.writePdf: impossibile scrivere il file %1: %2")
                .arg(path, file.errorString()));
    }
    {
        // The inner block destroys the painter and the writer while the file they write to is
        // still open.
        QPdfWriter writer(&file);
        // 720 dots per inch is about 28.35 per millimetre, the scale given to paintReportPages().
        writer.setResolution(720);
        writer.setTitle(document.title);
        writer.setCreator(QString());
        writer.setPageLayout(reportPageLayout(document));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw ReportError(
                QStringLiteral("ReportOutput.writePdf: impossibile creare il PDF %1").arg(path));
        }
        if (document.pageCount() > 0) {
            paintReportPages(
                painter, writer, document, 0, document.pageCount() - 1, writer.resolution() / 25.4);
        }
        painter.end();
    }
    file.close();
    // close() flushes what is still buffered, so a failure of that last write can only be seen
    // after it.
    if (file.error() != QFileDevice::NoError) {
        throw ReportError(QStringLiteral("ReportOutput.writePdf: errore di scrittura di %1: %2")
                              .arg(path, file.errorString()));
    }
}

void send(
    const ReportDocument &document, const ReportDestination &destination, ReportDevices &devices)
{
    // printerName and copies matter only for Printer, pdfPath only for Pdf.
    switch (destination.kind) {
    case ReportDestination::Kind::Printer:
        devices.print(document, destination.printerName, destination.copies);
        break;
    case ReportDestination::Kind::Pdf:
        writePdf(document, destination.pdfPath);
        break;
    case ReportDestination::Kind::Preview:
        devices.preview(document);
        break;
    }
}

} // namespace ReportOutput
