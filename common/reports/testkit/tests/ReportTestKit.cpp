#include "ReportTestKit.h"

#include "ReportOutput.h"
#include "TestSupport.h"

#include <QTemporaryDir>

QString ReportTestKit::pdfTextOf(const ReportDocument &document)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportOutput::writePdf(document, pdf);
    return TestSupport::pdfToText(pdf);
}
