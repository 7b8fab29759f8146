#include "ReportOutput.h"

#include "ReportError.h"
#include "ReportPainter.h"
#include "ReportPreview.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ReportOutput {

namespace {

// The paper as printers know it: a sheet wider than high is the portrait size turned.
QPageLayout pageLayoutOf(const ReportDocument &document)
{
    const QSizeF paper = document.paperSize;
    if (document.isLandscape()) {
        return QPageLayout(QPageSize(QSizeF(paper.height(), paper.width()), QPageSize::Millimeter,
                               QString(), QPageSize::FuzzyMatch),
            QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter);
    }
    return QPageLayout(QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

void paintPages(QPainter &painter, QPagedPaintDevice &device, const ReportDocument &document,
    int from, int to, double dotsPerMm)
{
    for (int p = from; p <= to; ++p) {
        if (p > from)
            device.newPage();
        paintReportPage(painter, document.pages[p], dotsPerMm);
    }
}

} // namespace

void writePdf(const ReportDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw ReportError(
            QStringLiteral("ReportOutput.writePdf: impossibile scrivere il file %1: %2")
                .arg(path, file.errorString()));
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(720);
        writer.setTitle(document.title);
        writer.setCreator(QString());
        writer.setPageLayout(pageLayoutOf(document));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw ReportError(
                QStringLiteral("ReportOutput.writePdf: impossibile creare il PDF %1").arg(path));
        }
        if (document.pageCount() > 0) {
            paintPages(
                painter, writer, document, 0, document.pageCount() - 1, writer.resolution() / 25.4);
        }
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        throw ReportError(QStringLiteral("ReportOutput.writePdf: errore di scrittura di %1: %2")
                              .arg(path, file.errorString()));
    }
}

void print(const ReportDocument &document, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document));
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);

    int from = 0;
    int to = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(from, printer.fromPage() - 1);
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    if (from > to)
        return;

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw ReportError(QStringLiteral("ReportOutput.print: impossibile avviare la stampa su %1")
                              .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                   : printer.printerName()));
    }
    paintPages(painter, printer, document, from, to, printer.resolution() / 25.4);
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

void send(const ReportDocument &document, const ReportDestination &destination, QWidget *parent)
{
    switch (destination.kind) {
    case ReportDestination::Kind::Printer:
        print(document, destination.printerName, destination.copies);
        break;
    case ReportDestination::Kind::Pdf:
        writePdf(document, destination.pdfPath);
        break;
    case ReportDestination::Kind::Preview:
        ReportPreview::preview(document, parent);
        break;
    }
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
